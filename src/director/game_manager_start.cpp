// Scene start, saved progress and the start of every stage.
#include <cmath>
#include <string>

#include "sound/bgm_manager.h"
#include "data/global_data.h"
#include "director/boss_state.h"
#include "director/game_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/store.h"
#include "player/player.h"

void GameManager::Start() {
  numberBGM = sv::Random::Range(0, 3);  // one of the three music tracks
  if (BgmManager* bgm = BgmManager::instance.get()) bgm->PlayBGM(numberBGM);
  GameInfoLoad();
  DispTotalScore();
  energy = 3;
  StageStart();
}

namespace {

constexpr int kLastStage = 998;  // the stage counter wraps after it

// A saved number the game cannot use is damage of that key alone: logged, and
// the key's first-run value is played instead.
void Unusable(const char* key, const std::string& value, const char* instead) {
  sv::Log::Line(std::string("Saved \"") + key + "\" " + value + " cannot be used; " + instead);
}

}  // namespace

void GameManager::GameInfoLoad() {
  Player* p = PlayerShip();
  if (sv::Store::HasKey("Stage")) {
    int saved = sv::Store::GetInt("Stage");
    stage = saved >= 0 && saved <= kLastStage ? saved : 0;
    if (stage != saved) Unusable("Stage", std::to_string(saved), "starting at stage 1");
    if (p) {
      float score = sv::Store::GetFloat("Score");
      p->score = std::isfinite(score) && score >= 0 ? score : 0;
      if (p->score != score) Unusable("Score", std::to_string(score), "the score starts at 0");
      int power = sv::Store::GetInt("Power");
      p->power = (power >= 0 && power <= 6) ? power : 1;
      if (p->power != power) Unusable("Power", std::to_string(power), "the power starts at 1");
      p->boomCount = 3;  // a game always begins with three bombs
    }
    UpdateBoomIcon(3);
    return;
  }
  // First run: start at stage 1 and write every key at once.
  stage = 0;
  if (p) {
    p->score = 0;
    p->boomCount = 3;
    p->power = 1;
  }
  sv::Store::SetInt("Stage", 0);
  sv::Store::SetFloat("Score", 0);
  sv::Store::SetInt("Boom", 3);
  sv::Store::SetInt("Power", 1);
  sv::Store::Flush();
}

void GameManager::GameInfoSave() {
  Player* p = PlayerShip();
  sv::Store::SetInt("Stage", stage);
  sv::Store::SetFloat("Score", p ? p->score : 0);
  if (p) p->boomCount = 3;
  sv::Store::SetInt("Boom", 3);
  // Power above 3 comes from drones, which every stage earns anew.
  if (p && p->power >= 4) p->power = 3;
  sv::Store::SetInt("Power", p ? p->power : 1);
  sv::Store::Flush();
}

void GameManager::StageStart() {
  if (sv::GameObject* bg = randomBG.get()) {  // re-activating it draws a new backdrop
    bg->SetActive(false);
    bg->SetActive(true);
  }
  bossStat = BossState::None;
  resultsOpened = false;
  bossDieStep = 0;
  bossDieTime = 0;
  LoadItemMaxTime();
  if (GlobalData* g = GlobalData::instance.get()) {
    g->flagRewardPanelOnGameScene = false;
    g->ClearStageAchieve();
  }
  Player* p = PlayerShip();
  BoomButtonControl(p ? p->boomCount : 0);
  GameInfoSave();
  DispTotalScore();
  StageUpdate();
  SetBanner("START");
  if (sv::Animator* fade = fadeAnim.get()) fade->SetTrigger("In");
  if (stage <= 9)
    readSpawnFile();
  else
    makeRandomSpawnData();
  countFastSpawn = stage >= 10 ? MakeShowTimeLogic() : 0;
}

void GameManager::SetBanner(const char* word) {
  sv::Animator* anim = stageAnim.get();
  if (!anim) return;
  anim->SetTrigger("On");
  if (sv::UIText* label = anim->gameObject().GetComponentInChildren<sv::UIText>())
    label->text = "STAGE " + std::to_string(stage + 1) + "\n" + word;
}

void GameManager::SpawnOK() { spawnReady = true; }

void GameManager::SpawnOKLater() { Invoke("SpawnOK", 3.f); }
