// Bringing the ship back for the next stage after the stage's fly-out.
#include "director/game_manager.h"
#include "player/player.h"

void GameManager::RespwanPlayer2() { Invoke("RespwanPlayerDo2", 1.f); }

void GameManager::RespwanPlayerDo2() {
  Player* p = PlayerShip();
  if (!p || p->life <= 0) return;
  sv::GameObject& ship = p->gameObject();
  ship.SetPosition({0, -3.5f, 0});
  ship.SetActive(true);
  p->isStageFinish = false;
  p->boomCount = 3;
  UpdateBoomIcon(3);
}
