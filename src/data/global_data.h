// The one object that outlives scene changes: the three settings, the
// statistics of the stage being played, the flags that carry an advert's
// reward to the panel that shows it, and the two advert cool-downs.
#pragma once
#include "platform/object.h"
#include "platform/routine.h"

class GlobalData : public sv::Behaviour {
 public:
  static sv::Ref<GlobalData> instance;

  bool flagBGMOn = false;
  bool flagSoundOn = false;
  bool flagVibrationOn = false;
  int allEnemyNum = 0;
  int hitEnemyNum = 0;
  float hitRatio = 0;
  int stageScore = 0;
  bool flagRewardPanelOnEndScene = false;
  bool flagRewardPanelOnGameScene = false;
  bool flagRewardMoney = false;  // reserved for a money reward
  bool flagRewardItems = false;
  bool flagAdCoolTime = false;
  bool flagAdCoolTimePop = false;
  sv::RoutineHandle coolTimeRoutine;
  sv::RoutineHandle coolTimePopRoutine;

  void Awake() override;
  const sv::MethodTable* Methods() const override;

  void ConfigLoad();
  void ConfigSave();
  void ConfigInitial();
  void ClearStageAchieve();
  void UpdateAllEnemy(int Num);
  void UpdateHitEnemy(int Num);
  void UpdateStageScore(int Num);
  int CalcHitRatio();

  void StartCoolTimeMethod();
  sv::Routine CheckCoolTime();
  void StopCoolTimeMethod();
  void StartCoolTimeMethodPop();
  sv::Routine CheckCoolTimePop();
  void StopCoolTimeMethodPop();
};
