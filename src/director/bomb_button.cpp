// The HUD's bomb button hands the press to the ship.
#include "director/game_manager.h"
#include "player/player.h"

void GameManager::BoomTriggerButton() {
  if (Player* p = PlayerShip()) p->BoomButton();
}
