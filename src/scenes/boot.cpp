#include "scenes/boot.h"

#include "ads/admob1.h"
#include "data/global_data.h"
#include "director/game_manager.h"
#include "platform/data.h"
#include "platform/world.h"
#include "scenes/ads_components.h"
#include "scenes/components.h"
#include "scenes/effect_components.h"
#include "scenes/end_scene.h"
#include "scenes/game_scene.h"
#include "scenes/screen_components.h"
#include "scenes/title_scene.h"

void RegisterGame() {
  RegisterComponents();
  RegisterEffectComponents();
  RegisterAdsComponents();
  RegisterScreenComponents();
  RegisterTitleScene();
  RegisterGameScene();
  RegisterEndScene();
}

void BootGame(const std::string& firstScene) {
  // A fresh game: no class-wide instance from an earlier engine run may linger.
  GlobalData::instance.Reset();
  GameManager::instance.Reset();
  Admob1::instance.Reset();
  sv::TemplateId t = sv::Templates::Find("GlobalData");
  sv::GameObject* o = t == sv::kNoTemplate ? nullptr : sv::Instantiate(t, {});
  if (GlobalData* g = o ? o->GetComponent<GlobalData>() : nullptr) {
    // It must survive the first scene's loading even before its own start runs.
    o->DontDestroyOnLoad();
    if (!GlobalData::instance) GlobalData::instance = g;
    g->ConfigLoad();
  }
  sv::Engine::Boot(firstScene);
}
