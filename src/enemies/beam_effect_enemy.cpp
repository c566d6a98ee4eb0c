/*
 * Pulses an enemy beam's alpha and, if it is a turning beam, rotates it every frame. Activation
 * sets the starting angle, and for a sweeping beam also the speed and timer.
 */
#include "enemies/beam_effect_enemy.h"

#include "platform/data.h"
#include "platform/time.h"

namespace {
constexpr float kSweepStart = -40.f;  // degrees
constexpr float kSweepSpeed = 30.f;   // degrees per second
// At 30 degrees per second this covers 75 degrees, so the beam swings between -40 and about 35.
constexpr float kSweepHalf = 2.5f;    // seconds one way
}  // namespace

void BeamEffectEnemy::Load(const sv::Props& p, sv::Loader& l) {
  flagRotete = p.Bool("flagRotete", flagRotete);
  flagStation = p.Bool("flagStation", flagStation);
  rotateSpeed = p.Float("rotateSpeed", rotateSpeed);
  mode = static_cast<Mode>(p.Int("mode", static_cast<int>(mode)));
  pingPong.Load(p);
  l.Comp(drawer, p, "drawer");
}

void BeamEffectEnemy::Awake() {
  if (!drawer) drawer = gameObject().sprite();
  if (drawer) _Update(false);  // only brings the alpha inside the bounds
}

void BeamEffectEnemy::OnEnable() {
  if (!flagRotete) return;
  if (flagStation) {
    gameObject().localAngle = 0;
    return;
  }
  gameObject().localAngle = kSweepStart;  // every activation sweeps afresh
  // Replaces the loaded speed, and undoes the negative sign left when a beam is switched off on
  // its way back.
  rotateSpeed = kSweepSpeed;
  rotateTime = 0;
}

void BeamEffectEnemy::Update() {
  _Update(true);
  RotateLaser();
}

void BeamEffectEnemy::RotateLaser() {
  if (!flagRotete) return;
  float dt = sv::Time::deltaTime();
  gameObject().Rotate(rotateSpeed * dt);
  if (flagStation) return;
  rotateTime += dt;
  // Reverses on the first frame at or past the limit, so the turning angle varies slightly with
  // frame length.
  if (rotateTime >= kSweepHalf) {
    rotateTime = 0;
    rotateSpeed = -rotateSpeed;
  }
}
