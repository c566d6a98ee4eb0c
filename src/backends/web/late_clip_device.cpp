/*
 * Stands between the game and another audio device, holding back plays of clips still in
 * expected_. Play parks such a request in waiting_, one per source; Arrived hands it on, Missing
 * drops it, and Stop or a newer Play on that source removes it. Expect has to come before the play
 * it should hold back.
 */
#include "backends/web/late_clip_device.h"

#include <algorithm>

namespace sv::web {

void LateClipDevice::Arrived(ClipId clip) {
  expected_.erase(clip);
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->second.clip != clip) {
      ++it;
      continue;
    }
    inner_.Play(it->first, clip, it->second.loop, it->second.volume);
    it = waiting_.erase(it);
  }
}

void LateClipDevice::Missing(ClipId clip) {
  expected_.erase(clip);
  std::erase_if(waiting_, [clip](const auto& w) { return w.second.clip == clip; });
}

std::vector<ClipId> LateClipDevice::awaited() const {
  std::vector<const Wanted*> w;
  for (const auto& [source, wanted] : waiting_) w.push_back(&wanted);
  std::sort(w.begin(), w.end(), [](const Wanted* a, const Wanted* b) { return a->order < b->order; });
  std::vector<ClipId> clips;
  // A clip wanted by several sources keeps the place of its earliest request.
  for (const Wanted* x : w)
    if (std::find(clips.begin(), clips.end(), x->clip) == clips.end()) clips.push_back(x->clip);
  return clips;
}

void LateClipDevice::Play(int source, ClipId clip, bool loop, float volume) {
  if (!expected_.count(clip)) {
    // Without this, an older clip arriving later would take the source over.
    waiting_.erase(source);
    inner_.Play(source, clip, loop, volume);
    return;
  }
  // A play replaces what the source played (its one-shots ring on): the
  // device behind plays "no clip" until this one arrives.
  inner_.Play(source, kNoClip, loop, volume);
  // A fresh number each time sends a source that asks again to the back of awaited().
  waiting_[source] = {clip, loop, volume, ++order_};
}

void LateClipDevice::PlayOneShot(int source, ClipId clip, float volume) {
  if (!expected_.count(clip)) inner_.PlayOneShot(source, clip, volume);
}

void LateClipDevice::Stop(int source) {
  waiting_.erase(source);
  inner_.Stop(source);
}

bool LateClipDevice::IsPlaying(int source) const { return waiting_.count(source) || inner_.IsPlaying(source); }

}  // namespace sv::web
