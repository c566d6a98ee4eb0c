// The boss's entry and its attack cycle: after the entry it picks a pattern,
// fires its volleys (enemy_boss_patterns.cpp) or runs a beam, and picks again.
// Every step first checks that the boss is still in play, so the chain of
// delayed calls dies out by itself after the boss's death.
#include "director/game_manager.h"
#include "enemies/enemy.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace {

constexpr int kBeamsFromStage = 10;  // stage index from which the beams can be chosen
constexpr float kBeamTime = 10.f;
constexpr float kThinkAfterBeam = 2.f;

enum Pattern { Forward = 0, Shot = 1, Arc = 2, Around = 3, Yellow = 4, Purple = 5 };

void SetActive(sv::ObjRef ref, bool on) {
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

void Enemy::Stop() {
  if (!gameObject().activeSelf()) return;
  if (gameObject().body()) gameObject().body()->velocity = {0, 0};  // the entry ends here
  Invoke("Think", 0.3f);
}

int Enemy::Stage() const {
  GameManager* m = manager.get() ? manager.get() : GameManager::instance.get();
  return m ? m->stage : 0;
}

void Enemy::Think() {
  if (!gameObject().activeSelf()) return;
  if (Stage() < kBeamsFromStage) {
    patternIndex = sv::Random::Range(0, 4);
  } else if (flagLaserOK) {
    patternIndex = sv::Random::Range(0, 6);
  } else {
    patternIndex = sv::Random::Range(0, 4);  // never a beam first
    flagLaserOK = true;
  }
  curPatternCount = 0;
  switch (patternIndex) {
    case Forward: FireForward(); break;
    case Shot: FireShot(); break;
    case Arc: FireArc(); break;
    case Around: FireAround(); break;
    case Yellow: YellowLaserOn(); break;
    case Purple: PurpleLaserOn(); break;
    default: break;
  }
}

// The beams do not check that the boss is alive: the Think they schedule does.
void Enemy::YellowLaserOn() {
  SetActive(YellowLaser, true);
  Invoke("YellowLaserOff", kBeamTime);
}

void Enemy::YellowLaserOff() {
  SetActive(YellowLaser, false);
  Invoke("Think", kThinkAfterBeam);
}

void Enemy::PurpleLaserOn() {
  SetActive(PurpleLaser, true);
  Invoke("PurpleLaserOff", kBeamTime);
}

void Enemy::PurpleLaserOff() {
  SetActive(PurpleLaser, false);
  Invoke("Think", kThinkAfterBeam);
}
