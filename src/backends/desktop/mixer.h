// The game's own mix: a fixed number of voices, each playing a 16-bit clip
// (once, or looping) or a stream of music fed to it a piece at a time, summed
// into 16-bit stereo at the output's rate. It sounds as OpenAL Soft played
// the same sounds: a mono sound goes to both sides at kCentre of its level
// (where OpenAL Soft pans a sound at the listener), a stereo one side by side
// at its own, a voice's gain is at most 1, and a mix that would pass full
// scale is turned down by the OutputLimiter instead of clipping.
//
// Not safe for two threads at once: the owner locks round every call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "backends/desktop/output_limiter.h"

namespace sv::desktop {

struct MixClip {
  std::vector<int16_t> samples;  // interleaved when stereo
  int channels = 1;              // 1 or 2
  int rate = 44100;
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class Mixer {
 public:
  Mixer(int rate, int voices);

  // Starts `clip` on `voice` from its beginning, in place of whatever that
  // voice played.
  void PlayClip(int voice, std::shared_ptr<const MixClip> clip, bool loop, float gain);
  // Starts a stream of mono frames at `rate` on `voice`, empty: Feed gives it
  // what it plays. It plays until stopped, or until EndStream and all it was
  // fed has played.
  void PlayStream(int voice, int rate, float gain);
  void Feed(int voice, const int16_t* frames, size_t count);
  void EndStream(int voice);
  // Frames a stream can still take / has not played yet.
  size_t StreamRoom(int voice) const;
  size_t StreamQueued(int voice) const;
  void Stop(int voice);
  // Still to be heard: a clip not played to its end (a looping one until it
  // is stopped), a stream until it is stopped or has played out.
  bool Playing(int voice) const;
  const MixClip* ClipOf(int voice) const;

  // Paused, the mix is silence and nothing moves on.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  // The next `frames` stereo frames.
  void Mix(int16_t* out, int frames);

  int rate() const { return rate_; }
  int voices() const { return static_cast<int>(voices_.size()); }

  // Where OpenAL Soft's stereo output puts a sound at the listener: half of
  // it from the omnidirectional part of its panning, 0.0552 x sqrt(3) from
  // the front-facing part, on each side.
  static constexpr float kCentre = 0.5956621f;
  // A stream holds this many frames at most: about 370 ms of music.
  static constexpr size_t kStreamFrames = 16384;

 private:
  struct Voice {
    bool playing = false;
    bool loop = false;
    float gain = 0;
    uint64_t pos = 0;   // frames played, 32.32 fixed point
    uint64_t step = 0;  // frames to advance per output frame, 32.32
    std::shared_ptr<const MixClip> clip;
    // A stream: a ring of mono frames.
    bool stream = false;
    bool ended = false;  // EndStream was called
    std::vector<int16_t> ring;
    size_t read = 0, queued = 0;
  };
  bool Valid(int voice) const { return voice >= 0 && static_cast<size_t>(voice) < voices_.size(); }
  uint64_t StepFor(int rate) const;
  static void Silence(Voice& v);
  void MixClipVoice(Voice& v, float* acc, int frames);
  void MixStreamVoice(Voice& v, float* acc, int frames);

  int rate_;
  bool paused_ = false;
  std::vector<Voice> voices_;
  std::vector<float> acc_;  // one block of the float mix, stereo
  OutputLimiter limiter_;
};

}  // namespace sv::desktop
