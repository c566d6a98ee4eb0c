// The results of a cleared stage: hit ratio and stage score, with or without
// the rewarded-advert offer and its blinking banner, and leaving them for the
// next stage (with an interstitial at most once every 180 s).
#include <string>

#include "ads/admob1.h"
#include "data/global_data.h"
#include "director/boss_state.h"
#include "director/game_manager.h"
#include "director/number_format.h"
#include "platform/time.h"

namespace {

constexpr float kBlinkHalfPeriod = 0.5f;

bool Shown(sv::ObjRef ref) {
  sv::GameObject* o = ref.get();
  return o && o->activeSelf();
}

void SetActive(sv::ObjRef ref, bool on) {
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

// Common first steps of both panels; false when this opening must do nothing.
bool GameManager::OpenResults(sv::ObjRef panel) {
  if (Shown(panel)) return false;
  // Only the stage just cleared has results, and they open once: a stage end
  // reached twice (a respawn that turned into a second one) must not bring
  // them back after the player moved on.
  if (bossStat != BossState::Cleared || resultsOpened) return false;
  resultsOpened = true;
  // A pause or settings menu left open gives way, and time runs again.
  for (sv::ObjRef menu : {menuSet, ConfigMenuSet, InitMenuSet})
    if (Shown(menu)) {
      SetActive(menu, false);
      sv::Time::SetTimeScale(1);
      break;
    }
  SetActive(panel, true);
  SetActive(achieveText, true);
  return true;
}

void GameManager::ShowResults(sv::UIText* ratio, sv::UIText* score) {
  GlobalData* g = GlobalData::instance.get();
  if (!g) return;
  int percent = g->CalcHitRatio();  // the fraction is dropped: 99.9 shows as 99
  if (ratio)
    ratio->text = std::to_string(percent) + "% (" + std::to_string(g->hitEnemyNum) + "/" +
                  std::to_string(g->allEnemyNum) + ")";
  if (score) score->text = FormatGrouped(g->stageScore);
}

void GameManager::AchieveMenuSet() {
  if (!OpenResults(achieveMenu)) return;
  StopMethod();
  blinkBanner = sv::StartRoutine(*this, BlinkBanner());
  ShowResults(hitRatioText.get(), stageScoreText.get());
}

void GameManager::AchieveMenuNoAdSet() {
  if (!OpenResults(achieveMenuNoAd)) return;
  ShowResults(hitRatioNoAdText.get(), stageScoreNoAdText.get());
}

void GameManager::InterstitialIfDue() {
  GlobalData* g = GlobalData::instance.get();
  if (g && g->flagAdCoolTimePop) return;
  if (Admob1* ads = Admob1::instance.get()) ads->ShowInterstitial();
  // The cool-down starts whether or not an advert was ready to show.
  if (g) g->StartCoolTimeMethodPop();
}

void GameManager::AchieveContinue() {
  InterstitialIfDue();
  SetActive(achieveMenu, false);
  SetActive(achieveText, false);
  StopMethod();
  CloseThisStage();
}

void GameManager::AchieveNoAdContinue() {
  InterstitialIfDue();
  SetActive(achieveMenuNoAd, false);
  SetActive(achieveText, false);
  CloseThisStage();
}

sv::Routine GameManager::BlinkBanner() {
  for (;;) {
    SetActive(adBG, false);
    co_await sv::Wait{kBlinkHalfPeriod};
    SetActive(adBG, true);
    co_await sv::Wait{kBlinkHalfPeriod};
  }
}

void GameManager::StartMethod() { blinkBanner = sv::StartRoutine(*this, BlinkBanner()); }

void GameManager::StopMethod() {
  if (blinkBanner) sv::StopRoutine(blinkBanner);
}
