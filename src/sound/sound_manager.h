// The play scene's sound effects by cue name; the boss warning sounds twice,
// and a mine or kamikaze entering has a short cue of its own.
#pragma once
#include <string_view>

#include "platform/audio.h"
#include "platform/object.h"

class SoundManager : public sv::Behaviour {
 public:
  static sv::Ref<SoundManager> instance;

  sv::ClipId Explosion = sv::kNoClip;
  sv::ClipId Shoot = sv::kNoClip;
  sv::ClipId GetItem = sv::kNoClip;
  sv::ClipId StartSound = sv::kNoClip;
  sv::ClipId GoodItem = sv::kNoClip;
  sv::ClipId Warning = sv::kNoClip;
  // The short, quieter cue of a mine or kamikaze entering; the boss's
  // warning when the scene gives none.
  sv::ClipId Warning2 = sv::kNoClip;
  sv::SoundSource* myAudio = nullptr;
  bool flagRetrySound = false;
  int ctrRetrySound = 0;
  float time = 0;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void PlaySound(std::string_view audioName);
  void StopSound();
};

// Plays a cue through the scene's sound player, if the scene has one.
inline void PlayCue(std::string_view cue) {
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(cue);
}
