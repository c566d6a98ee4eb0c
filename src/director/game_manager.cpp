#include "director/game_manager.h"

#include "platform/data.h"
#include "platform/time.h"
#include "player/player.h"
#include "pools/object_manager.h"

sv::Ref<GameManager> GameManager::instance;

void GameManager::Load(const sv::Props& p, sv::Loader& l) {
  l.Comp(stageAnim, p, "stageAnim");
  l.Comp(fadeAnim, p, "fadeAnim");
  l.Objs(spawnPoints, p, "spawnPoints");
  l.Obj(player, p, "player");
  l.Comp(scoreText, p, "scoreText");
  l.Comp(stageText, p, "stageText");
  l.Comps(lifeImage, p, "lifeImage");
  l.Comps(boomImage, p, "boomImage");
  l.Obj(gameOverSet, p, "gameOverSet");
  l.Obj(boomButtonSet, p, "boomButtonSet");
  l.Comp(objectManager, p, "objectManager");
  l.Obj(enemyStation, p, "enemyStation");
  l.Obj(enemyCenter, p, "enemyCenter");
  l.Obj(randomBG, p, "randomBG");
  l.Obj(menuSet, p, "menuSet");
  l.Obj(ConfigMenuSet, p, "ConfigMenuSet");
  l.Obj(InitMenuSet, p, "InitMenuSet");
  l.Obj(ToggleBGMOn, p, "ToggleBGMOn");
  l.Obj(ToggleBGMOff, p, "ToggleBGMOff");
  l.Obj(ToggleSoundOn, p, "ToggleSoundOn");
  l.Obj(ToggleSoundOff, p, "ToggleSoundOff");
  l.Obj(ToggleVibrationOn, p, "ToggleVibrationOn");
  l.Obj(ToggleVibrationOff, p, "ToggleVibrationOff");
  l.Obj(laserBlue, p, "laserBlue");
  l.Obj(laserRed, p, "laserRed");
  l.Obj(shield, p, "shield");
  l.Obj(bombEffect, p, "bombEffect");
  l.Obj(achieveText, p, "achieveText");
  l.Obj(achieveMenu, p, "achieveMenu");
  l.Comp(hitRatioText, p, "hitRatioText");
  l.Comp(stageScoreText, p, "stageScoreText");
  l.Obj(adBG, p, "adBG");
  l.Obj(achieveMenuNoAd, p, "achieveMenuNoAd");
  l.Comp(hitRatioNoAdText, p, "hitRatioNoAdText");
  l.Comp(stageScoreNoAdText, p, "stageScoreNoAdText");
  l.Obj(RewardTitle, p, "RewardTitle");
  l.Obj(RewardMenu, p, "RewardMenu");
}

void GameManager::Awake() {
  instance = this;
  spawnList.clear();
  // Spawn letter indices point into this list; the station has no pooled kind.
  enemyObjs = {"Enemy0", "Enemy1", "Enemy2",  "Enemy12", "Enemy13", "Enemy14",
               "Enemy15", "Enemy3", "Enemy4", "Enemy5",  "Enemy6",  "Enemy7",
               "Enemy8", "Enemy9", "Enemy10", "Enemy11"};
}

// Each frame, in this order: the spawn clock, the death sequence, the
// boss-defeat watchdog and the running power-up timers.
void GameManager::Update() {
  // The spawn clock counts on while idle, so a later stage's first entry may
  // come due at once when the clock is armed.
  curSpawnDelay += sv::Time::deltaTime();
  if (curSpawnDelay >= maxSpawnDelay && !spawnEnd && spawnReady) {
    curSpawnDelay = 0;
    SpawnEnemy();
  }
  CheckPlayerDie();
  CheckBossDie();
  if (flagLaserBlueTime) CheckLaserBlueTime();
  if (flagLaserRedTime) CheckLaserRedTime();
  if (flagShieldTime) CheckShieldTime();
}

Player* GameManager::PlayerShip() const {
  sv::GameObject* o = player.get();
  return o ? o->GetComponent<Player>() : nullptr;
}

const sv::MethodTable* GameManager::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(GameManager, SpawnOK),        SV_METHOD(GameManager, StageStart),
      SV_METHOD(GameManager, StageEnd),       SV_METHOD(GameManager, StageEnd2),
      SV_METHOD(GameManager, PlayerGo),       SV_METHOD(GameManager, StageEndDo),
      SV_METHOD(GameManager, CloseThisStage), SV_METHOD(GameManager, GotoEndScene),
      SV_METHOD(GameManager, initBossDieCheck), SV_METHOD(GameManager, LaserAttackStop),
      SV_METHOD(GameManager, RespwanPlayer2), SV_METHOD(GameManager, RespwanPlayerDo2),
      SV_METHOD(GameManager, disableShield),  SV_METHOD(GameManager, GameInfoSave),
      SV_METHOD(GameManager, InitLaserBlueTime), SV_METHOD(GameManager, InitLaserRedTime),
      SV_METHOD(GameManager, InitShieldTime),
      SV_METHOD(GameManager, RespwanPlayer),  SV_METHOD(GameManager, RespwanPlayerDo),
      SV_METHOD(GameManager, GameOver),       SV_METHOD(GameManager, GameOver2),
      SV_METHOD(GameManager, GameRetry),      SV_METHOD(GameManager, BoomTriggerButton),
  };
  return &t;
}
