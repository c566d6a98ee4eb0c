// The play scene's pause menu, opened by the pause button (the game stops)
// or by the back key (play goes on under it), and the settings and reset
// menus under it. The stage results close these menus when they open.
#include "data/global_data.h"
#include "data/settings_toggles.h"
#include "director/game_manager.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "player/player.h"
#include "screens/progress_reset.h"
#include "sound/bgm_manager.h"
#include "sound/sound_manager.h"

namespace {

constexpr int kPlayTracks = 3;  // the play scene's music list starts with three tracks

bool Shown(sv::ObjRef ref) {
  sv::GameObject* o = ref.get();
  return o && o->activeSelf();
}

void SetActive(sv::ObjRef ref, bool on) {
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

// Closes whichever of the three menus is open and lets time run; false when
// none was open.
bool GameManager::CloseOpenMenu() {
  for (sv::ObjRef menu : {menuSet, ConfigMenuSet, InitMenuSet})
    if (Shown(menu)) {
      SetActive(menu, false);
      sv::Time::SetTimeScale(1);
      return true;
    }
  return false;
}

void GameManager::MenuActive() {
  if (Shown(RewardMenu) || Shown(achieveMenu)) return;
  if (CloseOpenMenu()) return;
  SetActive(menuSet, true);
  sv::Time::SetTimeScale(0);
}

// The phone's back key opens the pause menu without stopping the game.
void GameManager::CheckESCButton() {
  if (Shown(RewardMenu) || Shown(achieveMenu) || Shown(achieveMenuNoAd)) return;
  if (!sv::Input::GetButtonDown("Cancel")) return;
  if (CloseOpenMenu()) return;
  SetActive(menuSet, true);
}

void GameManager::GameContinue() {
  sv::Time::SetTimeScale(1);
  SetActive(menuSet, false);
}

// Progress is saved before the game quits: the next run goes on from here.
void GameManager::GameExit() {
  sv::Time::SetTimeScale(1);
  GameInfoSave();
  sv::Application::Quit();
}

void GameManager::GameInfoInitial() {
  stage = FreshStart::kStage;
  if (Player* p = PlayerShip()) {
    p->score = FreshStart::kScore;
    p->boomCount = FreshStart::kBombs;
    p->power = FreshStart::kPower;
  }
  ResetSavedProgress();
}

void GameManager::LoadToggleConfigData() {
  GlobalData* g = GlobalData::instance.get();
  if (!g) return;
  ShowTogglePair(ToggleBGMOn, ToggleBGMOff, g->flagBGMOn);
  ShowTogglePair(ToggleSoundOn, ToggleSoundOff, g->flagSoundOn);
  ShowTogglePair(ToggleVibrationOn, ToggleVibrationOff, g->flagVibrationOn);
}

void GameManager::GameConfig() {
  SetActive(menuSet, false);
  LoadToggleConfigData();
  SetActive(ConfigMenuSet, true);
}

// A setting takes effect at once; the store keeps the old values until the
// player leaves the settings menu by OK or by the reset.
void GameManager::DoBGMOn() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagBGMOn = true;
  numberBGM = sv::Random::Range(0, kPlayTracks);
  if (BgmManager* bgm = BgmManager::instance.get()) bgm->PlayBGM(numberBGM);
}

void GameManager::DoBGMOff() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagBGMOn = false;
  if (BgmManager* bgm = BgmManager::instance.get()) bgm->StopBGM();
}

void GameManager::DoSoundOn() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagSoundOn = true;
}

// In play a sound that is sounding stops with the setting.
void GameManager::DoSoundOff() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagSoundOn = false;
  if (SoundManager* s = SoundManager::instance.get()) s->StopSound();
}

void GameManager::DoVibrationOn() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagVibrationOn = true;
}

void GameManager::DoVibrationOff() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagVibrationOn = false;
}

void GameManager::ConfigOK() {
  if (GlobalData* g = GlobalData::instance.get()) g->ConfigSave();
  SetActive(ConfigMenuSet, false);
  SetActive(menuSet, true);
}

void GameManager::ConfigInit() {
  if (GlobalData* g = GlobalData::instance.get()) g->ConfigSave();
  SetActive(ConfigMenuSet, false);
  SetActive(InitMenuSet, true);
}

// Back to the first stage: the play scene starts again, running.
void GameManager::InitYes() {
  GameInfoInitial();
  SetActive(InitMenuSet, false);
  sv::Time::SetTimeScale(1);
  sv::SceneManager::LoadScene("GameScene");
}

void GameManager::InitNo() {
  SetActive(InitMenuSet, false);
  SetActive(menuSet, true);
}
