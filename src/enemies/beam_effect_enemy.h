// An enemy beam's look and motion: its alpha pulses, and a turning beam
// either sweeps back and forth from -40 degrees or, as a station beam, turns
// steadily. What it does to the ship is the ship's business (tag "Laser").
#pragma once
#include "effects/ping_pong.h"
#include "platform/object.h"
#include "platform/sprite.h"

class BeamEffectEnemy : public sv::Behaviour {
 public:
  bool flagRotete = false;   // the beam turns
  bool flagStation = false;  // turns steadily at `rotateSpeed` instead of sweeping
  float rotateSpeed = 0;     // degrees per second, signed
  float rotateTime = 0;      // seconds since the sweep last reversed
  float value = 0;
  Mode mode = Mode::PingPong;
  PingPong pingPong{1, 0.25f, 1};
  sv::Ref<sv::SpriteDrawer> drawer;  // from the template, else the object's own

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void _Update(bool update) { PulseDrawer(mode, pingPong, drawer.get(), update); }
  void RotateLaser();
};
