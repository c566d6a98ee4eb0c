// A music track made while it plays, a chunk at a time, from its start
// state: the same samples as the whole-track render (RenderTrack) gives,
// pass after pass, but never more than a chunk of them in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "synth/track_start.h"

namespace sv::synth {

class TrackStream {
 public:
  // `start` is what TrackStartJob made for this track. With `repeat` a loop
  // goes round for ever and a track that ends starts again from silence.
  TrackStream(std::shared_ptr<const TrackDef> track, std::shared_ptr<const TrackStart> start, bool repeat);

  // Writes the next frames (mono, 16 bits) to `out`, at most `frames`;
  // fewer only at the end of a track that does not repeat.
  size_t Read(int16_t* out, size_t frames);
  bool ended() const { return ended_; }
  size_t position() const { return pos_; }     // frame of the current pass
  size_t passFrames() const { return frames_; }

  static constexpr size_t kChunk = 2048;  // frames mixed at a time

 private:
  void BeginPass();
  void MixChunk(size_t n);

  std::shared_ptr<const TrackDef> track_;
  std::shared_ptr<const TrackStart> start_;
  bool repeat_;
  bool ended_ = false;
  size_t frames_ = 0, pos_ = 0, delay_ = 0;
  bool sends_ = false;  // channels feed the echo (then they are summed on their own first)
  bool echo_ = false;   // and it is heard
  std::vector<ChannelVoices> channels_;
  std::optional<EchoLine> line_;
  std::vector<float> ring_;  // the line's last `delay` values
  std::vector<float> mix_, send_, chan_;
};

}  // namespace sv::synth
