// An audio device for clips that arrive while the game already runs. A clip
// asked to play before it is rendered starts the moment it arrives, unless
// the game stopped or replaced it meanwhile; to the game it is playing all
// along. A one-shot of a missing clip is dropped: a late bang would sound
// wrong. Everything else goes straight to the device behind.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace sv::web {

class LateClipDevice : public AudioDevice {
 public:
  explicit LateClipDevice(AudioDevice& inner) : inner_(inner) {}
  void Expect(ClipId clip) { expected_.insert(clip); }
  // The clip is loaded in the device behind now.
  void Arrived(ClipId clip);
  // The clip will not come (its data was bad): plays of it are forgotten.
  void Missing(ClipId clip);
  // Clips the game is waiting for, the longest-waiting first.
  std::vector<ClipId> awaited() const;

  void Play(int source, ClipId clip, bool loop, float volume) override;
  void PlayOneShot(int source, ClipId clip, float volume) override;
  void Stop(int source) override;
  bool IsPlaying(int source) const override;
  void SetPaused(bool paused) override { inner_.SetPaused(paused); }
  void Pump() override { inner_.Pump(); }

 private:
  struct Wanted {
    ClipId clip;
    bool loop;
    float volume;
    long order;
  };
  AudioDevice& inner_;
  std::set<ClipId> expected_;
  std::map<int, Wanted> waiting_;  // by source
  long order_ = 0;
};

}  // namespace sv::web
