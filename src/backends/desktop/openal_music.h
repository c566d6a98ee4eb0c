// A music track played through one AL source from a small queue of
// buffers, each refilled from the track's stream once it has been heard:
// a few hundred milliseconds of the track exist at a time, never all of it.
#pragma once
#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "synth/track_stream.h"

namespace sv {

class MusicQueue {
 public:
  static constexpr int kBuffers = 4;
  static constexpr int kFrames = 4096;  // per buffer: 93 ms at 44100 Hz

  // Fills the queue of `source` (stopped, with no buffer) and starts it,
  // paused if `paused`.
  MusicQueue(ALuint source, std::unique_ptr<synth::TrackStream> stream, bool paused);
  // Stops the source and takes the buffers off it.
  ~MusicQueue();
  MusicQueue(const MusicQueue&) = delete;
  MusicQueue& operator=(const MusicQueue&) = delete;

  // Once a frame: refills what has been played and restarts a source that
  // ran dry (after a stall of the game). False once a track that does not
  // repeat has played to its end.
  bool Pump(bool paused);
  // Whether anything of the track is still to be heard.
  bool sounding() const;
  bool ok() const { return ok_; }

 private:
  // Fills `buffer` with the next piece of the track; false at its end.
  bool Fill(ALuint buffer);

  ALuint source_;
  ALuint buffers_[kBuffers] = {};
  std::unique_ptr<synth::TrackStream> stream_;
  std::vector<int16_t> pcm_;
  bool ok_ = false;
};

}  // namespace sv
