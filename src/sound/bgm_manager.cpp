#include "sound/bgm_manager.h"

#include <string>

#include "data/global_data.h"
#include "platform/data.h"
#include "platform/log.h"

sv::Ref<BgmManager> BgmManager::instance;

void BgmManager::Load(const sv::Props& p, sv::Loader&) { bgms = p.ClipList("bgms", bgms); }

void BgmManager::Awake() {
  if (!instance) instance = sv::Ref<BgmManager>(this);
  // The source is needed by scene-start handlers that start music, whatever
  // their order: take it as soon as the player exists.
  bgmSource = gameObject().sound();
}

void BgmManager::Start() { bgmSource = gameObject().sound(); }

void BgmManager::PlayBGM(int id) {
  if (!GlobalData::instance || !GlobalData::instance->flagBGMOn || !bgmSource) return;
  if (id < 0 || id >= static_cast<int>(bgms.size())) {
    sv::Log::Line("PlayBGM: no track " + std::to_string(id));
    return;
  }
  bgmSource->Stop();
  bgmSource->clip = bgms[id];
  bgmSource->Play();
}

void BgmManager::StopBGM() {
  if (bgmSource) bgmSource->Stop();
}
