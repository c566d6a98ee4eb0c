/*
 * Keeps the settings, stage statistics and advert cool-downs in one object that survives scene
 * changes and is reached through GlobalData::instance. The settings live twice, as flags in memory
 * and as 0 or 1 in the store; ConfigLoad copies store to flags and ConfigSave copies flags to
 * store. The statistics are added up during a stage and turned into a percentage by CalcHitRatio.
 * Each cool-down is a routine that holds its flag up while it waits.
 */
#include "data/global_data.h"

#include <string>

#include "platform/data.h"
#include "platform/log.h"
#include "platform/store.h"

sv::Ref<GlobalData> GlobalData::instance;

namespace {

// Only 1 is on: 0, a missing setting (it is not repaired) and any other
// number read as off. A number that is neither 0 nor 1 is logged, and the
// next save stores 0 there.
bool SettingOn(const char* key) {
  int v = sv::Store::GetInt(key);
  if (v != 0 && v != 1)
    sv::Log::Line(std::string("Saved \"") + key + "\" " + std::to_string(v) + " is neither on (1) nor off (0); it is off");
  return v == 1;
}

}  // namespace

// The reference is replaced only when it is empty or already this object, so the flags and counts
// of the live object are not lost to a newcomer.
void GlobalData::Awake() {
  // The first one lives on; one found in a later scene removes itself.
  if (GlobalData* live = instance.get(); live && live != this) {
    sv::Destroy(&gameObject());
    return;
  }
  instance = this;
  gameObject().DontDestroyOnLoad();
}

void GlobalData::ConfigLoad() {
  // BGM alone marks the first run: if it is stored and another setting is missing, that one is not
  // filled in here.
  if (!sv::Store::HasKey("BGM")) {  // first run: everything on
    sv::Store::SetInt("BGM", 1);
    sv::Store::SetInt("Sound", 1);
    sv::Store::SetInt("Vib", 1);
    sv::Store::Flush();
  }
  flagBGMOn = SettingOn("BGM");
  flagSoundOn = SettingOn("Sound");
  flagVibrationOn = SettingOn("Vib");
}

void GlobalData::ConfigSave() {
  sv::Store::SetInt("BGM", flagBGMOn ? 1 : 0);
  sv::Store::SetInt("Sound", flagSoundOn ? 1 : 0);
  sv::Store::SetInt("Vib", flagVibrationOn ? 1 : 0);
  sv::Store::Flush();
}

// Store and flags change together, so no ConfigLoad is needed afterwards.
void GlobalData::ConfigInitial() {
  sv::Store::SetInt("BGM", 1);
  sv::Store::SetInt("Sound", 1);
  sv::Store::SetInt("Vib", 1);
  sv::Store::Flush();
  flagBGMOn = flagSoundOn = flagVibrationOn = true;
}

// Clears the statistics only; settings, reward flags and cool-downs carry on into the next stage.
void GlobalData::ClearStageAchieve() {
  hitRatio = 0;
  stageScore = 0;
  allEnemyNum = 0;
  hitEnemyNum = 0;
}

void GlobalData::UpdateAllEnemy(int Num) { allEnemyNum += Num; }
void GlobalData::UpdateHitEnemy(int Num) { hitEnemyNum += Num; }
void GlobalData::UpdateStageScore(int Num) { stageScore += Num; }

// hitRatio keeps the fraction while the result drops it: 2 hits of 3 enemies store about 66.67 and
// return 66.
int GlobalData::CalcHitRatio() {
  // No enemy yet is a ratio of 0, not a division by zero.
  hitRatio = allEnemyNum == 0
                 ? 0.f
                 : static_cast<float>(hitEnemyNum) / static_cast<float>(allEnemyNum) * 100.f;
  return static_cast<int>(hitRatio);
}

void GlobalData::StartCoolTimeMethod() { coolTimeRoutine = sv::StartRoutine(*this, CheckCoolTime()); }

sv::Routine GlobalData::CheckCoolTime() {
  flagAdCoolTime = true;
  sv::Log::Line("Coroutine Start");
  co_await sv::Wait{180};
  flagAdCoolTime = false;
  sv::Log::Line("Coroutine End");
}

void GlobalData::StopCoolTimeMethod() {
  if (coolTimeRoutine) sv::StopRoutine(coolTimeRoutine);
}

// Started by GameManager::InterstitialIfDue, which shows no further interstitial while
// flagAdCoolTimePop is set. It has its own flag and handle, so it runs independently of the other
// cool-down.
void GlobalData::StartCoolTimeMethodPop() {
  coolTimePopRoutine = sv::StartRoutine(*this, CheckCoolTimePop());
}

sv::Routine GlobalData::CheckCoolTimePop() {
  flagAdCoolTimePop = true;
  sv::Log::Line("CoroutinePop Start");
  co_await sv::Wait{180};
  flagAdCoolTimePop = false;
  sv::Log::Line("Coroutinepop End");
}

void GlobalData::StopCoolTimeMethodPop() {
  if (coolTimePopRoutine) sv::StopRoutine(coolTimePopRoutine);
}

// The table is built on the first call and shared from then on.
const sv::MethodTable* GlobalData::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(GlobalData, ConfigLoad),          SV_METHOD(GlobalData, ConfigSave),
      SV_METHOD(GlobalData, ConfigInitial),       SV_METHOD(GlobalData, ClearStageAchieve),
      SV_METHOD(GlobalData, StartCoolTimeMethod), SV_METHOD(GlobalData, StopCoolTimeMethod),
      SV_METHOD(GlobalData, StartCoolTimeMethodPop), SV_METHOD(GlobalData, StopCoolTimeMethodPop),
  };
  return &t;
}
