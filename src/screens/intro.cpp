/*
 * Moves the player between three menus by hiding one and showing another: main to settings,
 * settings back to main or on to the reset question, and from there back to main. The on and off
 * handlers change flags in GlobalData, and the toggle pictures are set from those same flags.
 * Start has to load the settings before anything else, since both the toggles and the music depend
 * on them.
 */
#include "screens/intro.h"

#include "data/global_data.h"
#include "data/settings_toggles.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "screens/progress_reset.h"
#include "sound/bgm_manager.h"

namespace {

constexpr int kTitleTrack = 0;

void SetActive(sv::ObjRef ref, bool on) {
  // A reference that yields no object is passed over, so a menu change still does its other half.
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

void Intro::Load(const sv::Props& p, sv::Loader& l) {
  l.Obj(MainMenuSet, p, "MainMenuSet");
  l.Obj(ConfigMenuSet, p, "ConfigMenuSet");
  l.Obj(InitMenuSet, p, "InitMenuSet");
  l.Obj(ToggleBGMOn, p, "ToggleBGMOn");
  l.Obj(ToggleBGMOff, p, "ToggleBGMOff");
  l.Obj(ToggleSoundOn, p, "ToggleSoundOn");
  l.Obj(ToggleSoundOff, p, "ToggleSoundOff");
  l.Obj(ToggleVibrationOn, p, "ToggleVibrationOn");
  l.Obj(ToggleVibrationOff, p, "ToggleVibrationOff");
}

void Intro::Start() {
  // This comes first: the toggles below show these flags, and PlayBGM returns without a sound
  // while flagBGMOn is false.
  if (GlobalData* g = GlobalData::instance.get()) g->ConfigLoad();
  LoadToggleConfigData();
  if (BgmManager* bgm = BgmManager::instance.get()) bgm->PlayBGM(kTitleTrack);
}

void Intro::Update() { CheckESCButton(); }

// The title asks nothing: the back key leaves the game, from any of its menus.
void Intro::CheckESCButton() {
  if (!sv::Input::GetButtonDown("Cancel")) return;
  sv::Log::Line("ButtonQuit");
  sv::Application::Quit();
}

void Intro::GameStart() { sv::SceneManager::LoadScene("GameScene"); }

void Intro::GameExit() { sv::Application::Quit(); }

void Intro::GameInfoInitial() { ResetSavedProgress(); }

void Intro::LoadToggleConfigData() {
  GlobalData* g = GlobalData::instance.get();
  // Without the global data there is nothing to show, and the toggles stay as they are.
  if (!g) return;
  ShowTogglePair(ToggleBGMOn, ToggleBGMOff, g->flagBGMOn);
  ShowTogglePair(ToggleSoundOn, ToggleSoundOff, g->flagSoundOn);
  ShowTogglePair(ToggleVibrationOn, ToggleVibrationOff, g->flagVibrationOn);
}

void Intro::GameConfig() {
  SetActive(MainMenuSet, false);
  // The pairs are set while the settings menu is still hidden, so it opens showing the current
  // flags.
  LoadToggleConfigData();
  SetActive(ConfigMenuSet, true);
}

// A setting takes effect at once; the store keeps the old values until the
// player leaves the settings menu by OK or by the reset.
void Intro::DoBGMOn() {
  // The flag must be set before the call, because PlayBGM checks it and would refuse to start the
  // track.
  if (GlobalData* g = GlobalData::instance.get()) g->flagBGMOn = true;
  if (BgmManager* bgm = BgmManager::instance.get()) bgm->PlayBGM(kTitleTrack);
}

void Intro::DoBGMOff() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagBGMOn = false;
  // StopBGM does not look at the flag, so the order of these two steps does not matter.
  if (BgmManager* bgm = BgmManager::instance.get()) bgm->StopBGM();
}

void Intro::DoSoundOn() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagSoundOn = true;
}

void Intro::DoSoundOff() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagSoundOn = false;
}

void Intro::DoVibrationOn() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagVibrationOn = true;
}

void Intro::DoVibrationOff() {
  if (GlobalData* g = GlobalData::instance.get()) g->flagVibrationOn = false;
}

void Intro::ConfigOK() {
  if (GlobalData* g = GlobalData::instance.get()) g->ConfigSave();
  SetActive(ConfigMenuSet, false);
  SetActive(MainMenuSet, true);
}

void Intro::ConfigInit() {
  // The settings are saved before the question is asked, so they are kept whether the answer is
  // yes or no.
  if (GlobalData* g = GlobalData::instance.get()) g->ConfigSave();
  SetActive(ConfigMenuSet, false);
  SetActive(InitMenuSet, true);
}

void Intro::InitYes() {
  // Only the stored progress is reset; the sound, music and vibration flags stay as the player set
  // them.
  GameInfoInitial();
  SetActive(InitMenuSet, false);
  SetActive(MainMenuSet, true);
}

void Intro::InitNo() {
  SetActive(InitMenuSet, false);
  SetActive(MainMenuSet, true);
}

const sv::MethodTable* Intro::Methods() const {
  // A method called by its name needs an entry here. CheckESCButton has none, since Update calls
  // it directly. The table is static, so the returned pointer stays valid after the call.
  static const sv::MethodTable t{
      SV_METHOD(Intro, GameStart),     SV_METHOD(Intro, GameExit),       SV_METHOD(Intro, GameInfoInitial),
      SV_METHOD(Intro, GameConfig),    SV_METHOD(Intro, DoBGMOn),        SV_METHOD(Intro, DoBGMOff),
      SV_METHOD(Intro, DoSoundOn),     SV_METHOD(Intro, DoSoundOff),     SV_METHOD(Intro, DoVibrationOn),
      SV_METHOD(Intro, DoVibrationOff), SV_METHOD(Intro, ConfigOK),      SV_METHOD(Intro, ConfigInit),
      SV_METHOD(Intro, InitYes),       SV_METHOD(Intro, InitNo),         SV_METHOD(Intro, LoadToggleConfigData),
  };
  return &t;
}
