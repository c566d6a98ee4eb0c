// The background music: one track of a list, chosen by index.
#pragma once
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"

class BgmManager : public sv::Behaviour {
 public:
  static sv::Ref<BgmManager> instance;

  std::vector<sv::ClipId> bgms;
  sv::SoundSource* bgmSource = nullptr;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void Start() override;
  void PlayBGM(int id);
  void StopBGM();
};
