/*
 * Connects the play scene's director to its scene data and runs its work for each frame. Load
 * resolves the references to scene objects and hands over to LoadSpawning, which builds the spawn
 * letters, stage curves and spawn tables. Update then advances the spawn clock and calls the
 * checks, which share state through the public fields of GameManager. The enemy kinds and the
 * spawn letters are parallel lists, so one index must mean the same kind in both.
 */
#include "director/game_manager.h"

#include "platform/data.h"
#include "platform/log.h"
#include "platform/time.h"
#include "player/player.h"
#include "pools/object_manager.h"

sv::Ref<GameManager> GameManager::instance;

// Each key is spelled exactly like the field it fills, so renaming one in the scene data means
// changing its string here. The plural calls fill lists, the others single references.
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
  // OpenResults closes the first of these three menus it finds shown and sets the time scale back
  // to 1.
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
  // The results exist as two panels with their own texts: this one has the advert banner adBG,
  // which BlinkBanner switches on and off, and achieveMenuNoAd has none. Both share achieveText.
  l.Obj(achieveMenu, p, "achieveMenu");
  l.Comp(hitRatioText, p, "hitRatioText");
  l.Comp(stageScoreText, p, "stageScoreText");
  l.Obj(adBG, p, "adBG");
  l.Obj(achieveMenuNoAd, p, "achieveMenuNoAd");
  l.Comp(hitRatioNoAdText, p, "hitRatioNoAdText");
  l.Comp(stageScoreNoAdText, p, "stageScoreNoAdText");
  l.Obj(RewardTitle, p, "RewardTitle");
  l.Obj(RewardMenu, p, "RewardMenu");
  LoadSpawning(p);
}

// The enemy kinds in spawn-letter order and what spawning does with them.
void GameManager::LoadSpawning(const sv::Props& p) {
  // The position in this list is the kind's index, so reordering it without reordering
  // spawnLetters would make letters spawn other enemies.
  enemyObjs = p.Strs("enemyObjs");
  std::vector<std::string> letters = p.Strs("spawnLetters");
  // A mismatch is logged and loading goes on with the pairs that exist.
  if (letters.size() != enemyObjs.size()) {
    sv::Log::Line("GameManager: " + std::to_string(letters.size()) + " spawn letters for " +
                  std::to_string(enemyObjs.size()) + " enemy kinds; " +
                  (letters.size() > enemyObjs.size() ? "the letters without a kind are dropped"
                                                     : "the kinds without a letter never spawn"));
    // With 5 letters for 4 kinds the fifth goes, as index 4 would point past the end of enemyObjs.
    // Too few letters need no change, since each of them still has a kind.
    if (letters.size() > enemyObjs.size()) letters.resize(enemyObjs.size());
  }
  // Counted after the cut and before the letters are moved away. It is also the default for
  // firstBossIndex, one past the last letter.
  int kinds = static_cast<int>(letters.size());
  letters_ = SpawnLetters(std::move(letters), p.Str("stationLetter"), p.Int("firstBossIndex", kinds));
  warningKinds_ = p.Strs("warningKinds");
  // One block of data holds both the kind whose speed grows and the curve for it.
  sv::Props speed = p.Child("stageSpeed");
  stageSpeedKind_ = speed.Str("kind");
  stageSpeed_ = StageCurve::FromData(speed);
  bossHealth_ = StageCurve::FromData(p.Child("bossHealth"));
  stationHealth_ = StageCurve::FromData(p.Child("stationHealth"));
  // Both tables add to the same list, so their problems are logged together, after both have been
  // read.
  std::vector<std::string> problems;
  random_ = RandomSpawnTables::FromData(p.Child("randomSpawn"), problems);
  fastSpawn_ = FastSpawnTable::FromData(p.Child("fastSpawn"), problems);
  for (const std::string& problem : problems) sv::Log::Line("GameManager: " + problem);
}

// Unlike GlobalData, the newest director takes over instance without looking for an earlier one.
void GameManager::Awake() {
  instance = this;
  spawnList.clear();
  // `enemyObjs` came with the scene data: spawn letter indices point into it.
}

// Each frame, in this order: the spawn clock, the back key, the death
// sequence, the boss-defeat watchdog and the running power-up timers.
void GameManager::Update() {
  // The spawn clock counts on while idle, so a later stage's first entry may
  // come due at once when the clock is armed.
  curSpawnDelay += sv::Time::deltaTime();
  // spawnReady keeps the script waiting even when the delay has passed, and spawnEnd stops it for
  // good measure once set. At most one SpawnEnemy call is made per frame, however long the frame
  // was.
  if (curSpawnDelay >= maxSpawnDelay && !spawnEnd && spawnReady) {
    // The excess is dropped, not carried over: a delay of 1.0 reached at 1.03 starts again from 0.
    // Resetting before the call also leaves standing whatever SpawnEnemy may write to the clock.
    curSpawnDelay = 0;
    SpawnEnemy();
  }
  CheckESCButton();
  CheckPlayerDie();
  CheckBossDie();
  CheckReward();
  // These flags are read after the checks above, so a timer those start or stop is treated
  // accordingly in the same frame.
  if (flagLaserBlueTime) CheckLaserBlueTime();
  if (flagLaserRedTime) CheckLaserRedTime();
  if (flagShieldTime) CheckShieldTime();
}

// Looked up anew on each call and null when the object is gone or has no Player, so callers must
// test the result as BoomTriggerButton does.
Player* GameManager::PlayerShip() const {
  sv::GameObject* o = player.get();
  return o ? o->GetComponent<Player>() : nullptr;
}

// Lists methods that take no arguments; those with parameters, such as UpdateLifeIcon, are not in
// it. The table is built once, on the first call.
const sv::MethodTable* GameManager::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(GameManager, MenuActive),     SV_METHOD(GameManager, GameContinue),
      SV_METHOD(GameManager, GameExit),       SV_METHOD(GameManager, GameInfoInitial),
      SV_METHOD(GameManager, LoadToggleConfigData), SV_METHOD(GameManager, GameConfig),
      SV_METHOD(GameManager, DoBGMOn),        SV_METHOD(GameManager, DoBGMOff),
      SV_METHOD(GameManager, DoSoundOn),      SV_METHOD(GameManager, DoSoundOff),
      SV_METHOD(GameManager, DoVibrationOn),  SV_METHOD(GameManager, DoVibrationOff),
      SV_METHOD(GameManager, ConfigOK),       SV_METHOD(GameManager, ConfigInit),
      SV_METHOD(GameManager, InitYes),        SV_METHOD(GameManager, InitNo),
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
      SV_METHOD(GameManager, AchieveMenuSet), SV_METHOD(GameManager, AchieveMenuNoAdSet),
      SV_METHOD(GameManager, AchieveContinue), SV_METHOD(GameManager, AchieveNoAdContinue),
      SV_METHOD(GameManager, RewardPanelDisp), SV_METHOD(GameManager, RewardPanelClose),
      SV_METHOD(GameManager, StartMethod),    SV_METHOD(GameManager, StopMethod),
  };
  return &t;
}
