// Bringing the ship back: 2 s after a lost life, and 1 s after the player
// leaves a cleared stage's results.
#include "director/game_manager.h"
#include "player/player.h"

namespace {
const sv::Vec3 kRespawnAt{0, -3.5f, 0};
}  // namespace

void GameManager::RespwanPlayer() { Invoke("RespwanPlayerDo", 2.f); }

void GameManager::RespwanPlayerDo() {
  // A ship lost together with the boss is not brought back in the middle of
  // the stage's end: the stage ends instead.
  if (bossStat == 2) {
    Invoke("StageEnd", 1.f);
    return;
  }
  Player* p = PlayerShip();
  if (!p || p->life <= 0) return;
  BringBack(*p);
  disableShield();
  UpdateBoomIcon(3);
}

void GameManager::RespwanPlayer2() { Invoke("RespwanPlayerDo2", 1.f); }

void GameManager::RespwanPlayerDo2() {
  Player* p = PlayerShip();
  if (!p || p->life <= 0) return;
  BringBack(*p);
  UpdateBoomIcon(3);
}

void GameManager::BringBack(Player& p) {
  sv::GameObject& ship = p.gameObject();
  ship.SetPosition(kRespawnAt);
  ship.SetActive(true);  // the ship's own activation refills it and starts its safe window
  p.isStageFinish = false;
  p.boomCount = 3;
}
