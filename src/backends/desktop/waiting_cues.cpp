/*
 * One list in asking order holds all that waits: the two play methods add to its end, the forget
 * methods erase from it, and TakeReady splits it.
 */
#include "backends/desktop/waiting_cues.h"

#include <algorithm>

namespace sv::desktop {

void WaitingCues::Play(int source, ClipId clip, bool loop, float volume) {
  // The new Play goes to the back of the list, behind one-shots asked for earlier.
  ForgetPlay(source);
  cues_.push_back({source, clip, loop, volume, false});
}

void WaitingCues::PlayOneShot(int source, ClipId clip, float volume) {
  auto same = std::find_if(cues_.begin(), cues_.end(),
                           [&](const Cue& c) { return c.source == source && c.oneShot && c.clip == clip; });
  if (same != cues_.end()) {
    // The cue keeps its place and the latest volume wins: asked at 0.5, then at 0.8, it sounds
    // once at 0.8.
    same->volume = volume;
    return;
  }
  cues_.push_back({source, clip, false, volume, true});
}

void WaitingCues::ForgetPlay(int source) {
  std::erase_if(cues_, [&](const Cue& c) { return c.source == source && !c.oneShot; });
}

void WaitingCues::Forget(int source) {
  std::erase_if(cues_, [&](const Cue& c) { return c.source == source; });
}

bool WaitingCues::Waits(int source) const {
  return std::any_of(cues_.begin(), cues_.end(), [&](const Cue& c) { return c.source == source; });
}

std::vector<WaitingCues::Cue> WaitingCues::TakeReady(const std::function<bool(ClipId)>& ready,
                                                     const std::function<bool(ClipId)>& mayCome) {
  std::vector<Cue> now, still;
  for (const Cue& c : cues_) {
    // Readiness is asked first, so mayCome has no say over a clip that can already play.
    if (ready(c.clip)) now.push_back(c);
    else if (mayCome(c.clip)) still.push_back(c);
  }
  cues_ = std::move(still);
  return now;
}

}  // namespace sv::desktop
