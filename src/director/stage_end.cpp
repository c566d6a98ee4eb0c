// The end of a stage: from the boss's destruction through the ship's fly-out
// to the CLEAR banner and the results, the watchdog that forces a stalled
// chain on, and the step to the next stage.
#include "data/global_data.h"
#include "director/boss_state.h"
#include "director/game_manager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/player.h"

namespace {

void SetActive(sv::ObjRef ref, bool on) {
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

void SetVelocity(sv::ObjRef ref, sv::Vec2 v) {
  if (sv::GameObject* o = ref.get())
    if (o->body()) o->body()->velocity = v;
}

}  // namespace

void GameManager::BossDefeated() {
  bossStat = BossState::Destroyed;
  StageEnd();
}

void GameManager::StageEnd() {
  sv::GameObject* ship = player.get();
  if (ship && ship->activeSelf())
    Invoke("StageEnd2", 5.f);  // let the player enjoy the explosion first
  else
    Invoke("StageEndDo", 1.f);
}

void GameManager::StageEnd2() {
  if (Player* p = PlayerShip()) p->isStageFinish = true;
  SetVelocity(player, {0, 0});
  SetActive(boomButtonSet, false);
  flagLaserBlueTime = false;
  flagLaserRedTime = false;
  flagShieldTime = false;
  SetActive(laserBlue, false);
  SetActive(laserRed, false);
  SetActive(shield, false);
  Invoke("PlayerGo", 3.f);
}

void GameManager::PlayerGo() {
  SetVelocity(player, {0, 4});  // the ship flies off the top of the screen
  Invoke("StageEndDo", 5.f);
}

void GameManager::StageEndDo() {
  bossStat = BossState::Cleared;
  disableShield();
  SetActive(player, false);
  SetActive(boomButtonSet, false);
  SetBanner("CLEAR");
  if (sv::Animator* fade = fadeAnim.get()) fade->SetTrigger("Out");
  // The doubled power-up times of a rewarded advert last one stage.
  GlobalData* g = GlobalData::instance.get();
  if (g) g->flagRewardItems = false;
  // While the rewarded advert cools down, the results come without its offer.
  Invoke(g && g->flagAdCoolTime ? "AchieveMenuNoAdSet" : "AchieveMenuSet", 4.f);
}

void GameManager::CheckBossDie() {
  switch (bossDieStep) {
    case 0:
      if (bossStat == BossState::Destroyed)
        bossDieStep = 1;
      else
        bossDieTime = 0;
      break;
    case 1:
      bossDieTime += sv::Time::deltaTime();
      if (bossStat != BossState::Destroyed) {
        bossDieStep = 0;
        bossDieTime = 0;
      } else if (bossDieTime >= 15.f) {
        bossDieStep = 2;
        bossDieTime = 0;
      }
      break;
    case 2:
      // The boss is gone but the stage has not ended: force the chain on.
      sv::Log::Line("boss die check!!!");
      StageEnd2();
      bossDieStep = 3;
      bossDieTime = 0;
      break;
    default:
      break;  // waits for the next stage start
  }
}

void GameManager::initBossDieCheck() {
  bossDieStep = 0;
  bossDieTime = 0;
}

void GameManager::CloseThisStage() {
  RespwanPlayer2();
  spawnEnd = false;
  spawnReady = false;
  ++stage;
  if (stage > 998) stage = 0;  // there is no last stage: 999 goes on with 1
  Invoke("StageStart", 1.f);
}

void GameManager::GotoEndScene() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagRewardItems = false;
  sv::SceneManager::LoadScene("EndScene");
}

void GameManager::LaserAttackStop() {
  flagLaserBlueTime = false;
  SetActive(laserBlue, false);
  flagLaserRedTime = false;
  SetActive(laserRed, false);
}
