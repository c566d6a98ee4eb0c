#include "scenes/game_over_screen.h"

#include <string>

#include "data/global_data.h"
#include "director/number_format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"

void GameOverScreen::Load(const sv::Props& p, sv::Loader& l) {
  l.Comp(scoreText, p, "scoreText");
  l.Obj(tapHint, p, "tapHint");
  readyTime = p.Float("readyTime", readyTime);
}

// The play scene saves the score at every stage start, and GlobalData counts
// what the stage added since: together they are the score the game ended on.
void GameOverScreen::Start() {
  double score = sv::Store::GetFloat("Score");
  if (GlobalData* g = GlobalData::instance.get()) score += g->stageScore;
  std::string line = "SCORE " + FormatGrouped(score);
  if (sv::UIText* t = scoreText.get()) t->text = line;
  sv::Log::Line("GAME OVER " + line);
  if (sv::GameObject* hint = tapHint.get()) hint->SetActive(false);
}

void GameOverScreen::Update() {
  time_ += sv::Time::deltaTime();
  if (time_ < readyTime) return;
  if (sv::GameObject* hint = tapHint.get(); hint && !hint->activeSelf()) hint->SetActive(true);
  if (sv::Input::touchCount() > 0 && sv::Input::GetTouch(0).phase == sv::TouchPhase::Began) armed_ = true;
}

void GameOverScreen::GameStart() {
  if (armed_) sv::SceneManager::LoadScene("GameScene");
}

const sv::MethodTable* GameOverScreen::Methods() const {
  static const sv::MethodTable t{SV_METHOD(GameOverScreen, GameStart)};
  return &t;
}
