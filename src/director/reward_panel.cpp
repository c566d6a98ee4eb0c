// A rewarded advert watched from the results: the results give way to the
// reward panel, the next stage's power-ups last twice as long, and play goes
// on by itself.
#include "data/global_data.h"
#include "director/game_manager.h"

namespace {

void SetActive(sv::ObjRef ref, bool on) {
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

void GameManager::CheckReward() {
  GlobalData* g = GlobalData::instance.get();
  if (!g || !g->flagRewardPanelOnGameScene) return;
  g->flagRewardPanelOnGameScene = false;
  g->StartCoolTimeMethod();  // for 180 s stages end without the advert offer
  SetActive(achieveText, false);
  SetActive(achieveMenu, false);
  StopMethod();
  Invoke("RewardPanelDisp", 1.f);
}

void GameManager::RewardPanelDisp() {
  SetActive(RewardTitle, true);
  SetActive(RewardMenu, true);
  if (GlobalData* g = GlobalData::instance.get()) g->flagRewardItems = true;
  Invoke("RewardPanelClose", 4.f);
}

void GameManager::RewardPanelClose() {
  SetActive(RewardTitle, false);
  SetActive(RewardMenu, false);
  CloseThisStage();
}
