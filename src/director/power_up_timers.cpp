// The player's timed power-ups: blue laser, blinking red laser and shield.
#include "data/global_data.h"
#include "director/game_manager.h"
#include "platform/time.h"

namespace {

void SetActive(sv::ObjRef ref, bool on) {
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

// Advances a running timer; true once it has reached its limit and stopped.
bool Advance(float& timer, bool& running, float limit, sv::ObjRef object) {
  timer += sv::Time::deltaTime();
  if (timer < limit) return false;
  timer = 0;
  running = false;
  SetActive(object, false);
  return true;
}

}  // namespace

void GameManager::LoadItemMaxTime() {
  // A rewarded advert after the last stage doubles this stage's power-ups.
  GlobalData* g = GlobalData::instance.get();
  float limit = g && g->flagRewardItems ? 40.f : 20.f;
  maxLaserBlueTime = limit;
  maxLaserRedTime = limit;
  maxShieldTime = limit;
}

void GameManager::InitLaserBlueTime() {
  laserBlueTime = 0;
  flagLaserBlueTime = true;
  SetActive(laserBlue, true);
  flagLaserRedTime = false;
  SetActive(laserRed, false);
}

void GameManager::InitLaserRedTime() {
  laserRedTime = 0;
  laserRedDelay = 0;
  flagLaserRedTime = true;
  SetActive(laserRed, true);
  toggleDelay = true;
  flagLaserBlueTime = false;
  SetActive(laserBlue, false);
}

void GameManager::InitShieldTime() {
  shieldTime = 0;
  flagShieldTime = true;
  SetActive(shield, true);
}

void GameManager::CheckLaserBlueTime() {
  Advance(laserBlueTime, flagLaserBlueTime, maxLaserBlueTime, laserBlue);
}

void GameManager::CheckLaserRedTime() {
  if (Advance(laserRedTime, flagLaserRedTime, maxLaserRedTime, laserRed)) toggleDelay = false;
}

void GameManager::CheckShieldTime() {
  Advance(shieldTime, flagShieldTime, maxShieldTime, shield);
}

void GameManager::disableShield() {
  shieldTime = 0;
  flagShieldTime = false;
  SetActive(shield, false);
}
