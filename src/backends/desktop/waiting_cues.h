// What the game asked to hear before its clip was ready. A Play waits in
// place of what its source played (a later Play replaces it); a one-shot
// waits once per source and clip, however often it is asked for meanwhile;
// Stop forgets everything of its source.
#pragma once
#include <functional>
#include <vector>

#include "platform/audio.h"

namespace sv::desktop {

class WaitingCues {
 public:
  struct Cue {
    int source;
    ClipId clip;
    bool loop;
    float volume;
    bool oneShot;
  };

  void Play(int source, ClipId clip, bool loop, float volume);
  void PlayOneShot(int source, ClipId clip, float volume);
  // Forgets what `source` waits for; the Play only, or everything.
  void ForgetPlay(int source);
  void Forget(int source);
  bool Waits(int source) const;
  bool empty() const { return cues_.empty(); }
  void Clear() { cues_.clear(); }
  const std::vector<Cue>& cues() const { return cues_; }

  // Takes out, in the order they were asked for, the cues `ready` says can
  // play now; drops those `mayCome` says never will.
  std::vector<Cue> TakeReady(const std::function<bool(ClipId)>& ready, const std::function<bool(ClipId)>& mayCome);

 private:
  std::vector<Cue> cues_;
};

}  // namespace sv::desktop
