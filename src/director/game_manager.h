// The play scene's director: stage start and saved progress, the spawn script
// and its clock, enemy spawning, power-up timers and HUD, the stage end and
// its results, and the ship's lives, respawns and game over.
#pragma once
#include <string>
#include <vector>

#include "director/spawn.h"
#include "director/spawn_letters.h"
#include "director/spawn_tables.h"
#include "director/stage_curve.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class ObjectManager;
class Player;

class GameManager : public sv::Behaviour {
 public:
  static sv::Ref<GameManager> instance;

  int stage = 0;
  sv::Ref<sv::Animator> stageAnim;
  sv::Ref<sv::Animator> fadeAnim;
  std::vector<std::string> enemyObjs;
  std::vector<sv::ObjRef> spawnPoints;
  float maxSpawnDelay = 0;
  float curSpawnDelay = 0;
  sv::ObjRef player;
  sv::Ref<sv::UIText> scoreText;
  sv::Ref<sv::UIText> stageText;
  std::vector<sv::Ref<sv::UIImage>> lifeImage;
  std::vector<sv::Ref<sv::UIImage>> boomImage;
  sv::ObjRef gameOverSet;
  sv::ObjRef boomButtonSet;
  sv::Ref<ObjectManager> objectManager;
  sv::ObjRef enemyStation;
  sv::ObjRef enemyCenter;
  sv::ObjRef randomBG;
  std::vector<Spawn> spawnList;
  int spawnIndex = 0;
  bool spawnEnd = false;
  bool spawnReady = false;
  sv::ObjRef menuSet, ConfigMenuSet, InitMenuSet;
  sv::ObjRef ToggleBGMOn, ToggleBGMOff, ToggleSoundOn, ToggleSoundOff, ToggleVibrationOn,
      ToggleVibrationOff;
  sv::ObjRef laserBlue, laserRed, shield;
  bool toggleDelay = false;
  float laserRedDelay = 0;
  float laserBlueTime = 0;
  bool flagLaserBlueTime = false;
  float maxLaserBlueTime = 20;
  float laserRedTime = 0;
  bool flagLaserRedTime = false;
  float maxLaserRedTime = 20;
  float shieldTime = 0;
  bool flagShieldTime = false;
  float maxShieldTime = 20;
  int countFastSpawn = 0;
  sv::ObjRef bombEffect;
  float playerDieTime = 0;
  int playerDieStep = 0;
  float energy = 0;
  int bossStat = 0;
  int numberBGM = 0;
  sv::ObjRef achieveText, achieveMenu;
  sv::Ref<sv::UIText> hitRatioText, stageScoreText;
  sv::ObjRef adBG;
  sv::ObjRef achieveMenuNoAd;
  sv::Ref<sv::UIText> hitRatioNoAdText, stageScoreNoAdText;
  sv::ObjRef RewardTitle, RewardMenu;
  int bossDieStep = 0;
  float bossDieTime = 0;
  sv::RoutineHandle blinkBanner;  // the running banner blink, if any

  // Engine handlers.
  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  const sv::MethodTable* Methods() const override;

  // Saved progress and the start of a stage.
  void GameInfoLoad();
  void GameInfoSave();
  void StageStart();
  void SpawnOK();

  // The spawn script.
  void readSpawnFile();
  void makeRandomSpawnData();
  int MakeShowTimeLogic();

  // Enemy spawning.
  void SpawnEnemy();

  // Power-up timers.
  void LoadItemMaxTime();
  void InitLaserBlueTime();
  void InitLaserRedTime();
  void InitShieldTime();
  void CheckLaserBlueTime();
  void CheckLaserRedTime();
  void CheckShieldTime();
  void disableShield();

  // HUD.
  void DispTotalScore();
  void StageUpdate();
  void UpdateBoomIcon(int boomCount);
  void BoomButtonControl(int Count);

  // Stage end and boss defeat.
  // A boss (ship or station) has been destroyed: the boss state becomes
  // "destroyed" and the end of the stage begins.
  void BossDefeated();
  void StageEnd();
  void StageEnd2();
  void PlayerGo();
  void StageEndDo();
  void CheckBossDie();
  void initBossDieCheck();
  void CloseThisStage();
  void GotoEndScene();
  void LaserAttackStop();

  // Lives, bringing the ship back, and the game over.
  void UpdateLifeIcon(int life);
  void CheckEnergy(float lifeCount);
  void RespwanPlayer();
  void RespwanPlayerDo();
  void RespwanPlayer2();
  void RespwanPlayerDo2();
  void CheckPlayerDie();
  void GameOver();
  void GameOver2();
  bool CheckGameOver() const;
  void GameRetry();

  // The bomb button.
  void BoomTriggerButton();

  // The pause menu, with the settings and reset menus under it.
  void MenuActive();
  void CheckESCButton();
  void GameContinue();
  void GameExit();
  void GameInfoInitial();
  void LoadToggleConfigData();
  void GameConfig();
  void DoBGMOn();
  void DoBGMOff();
  void DoSoundOn();
  void DoSoundOff();
  void DoVibrationOn();
  void DoVibrationOff();
  void ConfigOK();
  void ConfigInit();
  void InitYes();
  void InitNo();

 // The letters of the spawn scripts, from the scene data.
  const SpawnLetters& spawnLetters() const { return letters_; }

  // Stage results and the reward panel.
  void AchieveMenuSet();
  void AchieveMenuNoAdSet();
  void AchieveContinue();
  void AchieveNoAdContinue();
  void CheckReward();
  void RewardPanelDisp();
  void RewardPanelClose();
  sv::Routine BlinkBanner();
  void StartMethod();
  void StopMethod();

 private:
  Player* PlayerShip() const;
  void SpawnOKLater();
  void BossAlarm();
  void SetBanner(const char* word);
  void BringBack(Player& p);
  void LoadSpawning(const sv::Props& p);
  bool CloseOpenMenu();

  // Scene data of enemy spawning.
  SpawnLetters letters_;
  std::vector<std::string> warningKinds_;  // kinds that sound "warning2" as they enter
  std::string stageSpeedKind_;             // the kind whose speed grows with the stage
  StageCurve stageSpeed_;
  StageCurve bossHealth_;
  StageCurve stationHealth_;
  RandomSpawnTables random_;
  FastSpawnTable fastSpawn_;

  // The results panels' shared steps.
  bool OpenResults(sv::ObjRef panel);
  void ShowResults(sv::UIText* ratio, sv::UIText* score);
  void InterstitialIfDue();
  // This stage's results have been opened: a late second opening (a stage
  // end reached twice) must not show them again and close the stage twice.
  bool resultsOpened = false;
};
