#include "screens/end.h"

#include <string>

#include "data/global_data.h"
#include "director/number_format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "screens/progress_reset.h"
#include "sound/bgm_manager.h"

namespace {

constexpr int kEndTrack = 0;
constexpr float kTitleDelay = 1.5f;
constexpr float kMenuDelay = 3.f;
constexpr float kRewardPanelDelay = 1.f;
constexpr float kRewardToPlay = 6.f;

void SetActive(sv::ObjRef ref, bool on) {
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

bool Shown(sv::ObjRef ref) {
  sv::GameObject* o = ref.get();
  return o && o->activeSelf();
}

}  // namespace

void End::Load(const sv::Props& p, sv::Loader& l) {
  l.Obj(EndTitle, p, "EndTitle");
  l.Obj(EndMenu, p, "EndMenu");
  l.Obj(EndMenuNoAd, p, "EndMenuNoAd");
  l.Obj(RewardTitle, p, "RewardTitle");
  l.Obj(RewardMenu, p, "RewardMenu");
  l.Comp(scoreText, p, "scoreText");
  l.Comp(stageText, p, "stageText");
}

void End::Start() {
  if (BgmManager* bgm = BgmManager::instance.get()) bgm->PlayBGM(kEndTrack);
  // A reward earned before the game was lost is not carried into the next game.
  if (GlobalData* g = GlobalData::instance.get()) {
    g->flagRewardPanelOnEndScene = false;
    g->flagRewardItems = false;
  }
  for (sv::ObjRef hidden : {EndTitle, EndMenu, RewardTitle, RewardMenu}) SetActive(hidden, false);
  ShowFinalScore();
  Invoke("ShowEndTitle", kTitleDelay);
  Invoke("ShowEndMenu", kMenuDelay);
}

// The play scene saves the score at every stage start, and GlobalData counts
// what the last stage added since: together they are the score the game
// ended on. The saved stage is the one being played when it ended.
void End::ShowFinalScore() {
  double score = sv::Store::GetFloat("Score");
  if (GlobalData* g = GlobalData::instance.get()) score += g->stageScore;
  std::string line = FormatGrouped(score);
  if (sv::UIText* t = scoreText.get()) t->text = line;
  if (sv::UIText* t = stageText.get()) t->text = "STAGE " + FormatGrouped(sv::Store::GetInt("Stage") + 1);
  sv::Log::Line("GAME OVER SCORE " + line);
}

void End::ShowEndTitle() { SetActive(EndTitle, true); }

void End::ShowEndMenu() { SetActive(EndMenu, true); }

void End::Update() {
  CheckESCButton();
  GlobalData* g = GlobalData::instance.get();
  if (!g || !g->flagRewardPanelOnEndScene) return;
  g->flagRewardPanelOnEndScene = false;
  g->flagRewardItems = true;
  SetActive(EndTitle, false);
  SetActive(EndMenu, false);
  Invoke("RewardPanelDisp", kRewardPanelDelay);
}

void End::CheckESCButton() {
  if (Shown(RewardMenu) || !sv::Input::GetButtonDown("Cancel")) return;
  sv::Log::Line("ButtonQuit");
  sv::Application::Quit();
}

// The reward has no way back: the panel leads into play by itself.
void End::RewardPanelDisp() {
  SetActive(RewardTitle, true);
  SetActive(RewardMenu, true);
  Invoke("GameStart", kRewardToPlay);
}

void End::GameStart() { sv::SceneManager::LoadScene("GameScene"); }

void End::GameInit() { sv::SceneManager::LoadScene("GameScene"); }

void End::GameExit() { sv::Application::Quit(); }

void End::GameInfoInitial() { ResetSavedProgress(); }

void End::NewGame() {
  GameInfoInitial();
  GameInit();
}

const sv::MethodTable* End::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(End, ShowEndTitle), SV_METHOD(End, ShowEndMenu),     SV_METHOD(End, RewardPanelDisp),
      SV_METHOD(End, GameStart),    SV_METHOD(End, GameInit),        SV_METHOD(End, GameExit),
      SV_METHOD(End, GameInfoInitial), SV_METHOD(End, NewGame),
  };
  return &t;
}
