// A voice: one oscillator through an envelope and filters, with pitch
// movement (slide, vibrato, arpeggio). Effects stack voices as layers;
// instruments play them at the pitch of each note.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "synth/envelope.h"
#include "synth/filters.h"
#include "synth/oscillator.h"

namespace sv::synth {

struct VoiceParams {
  Shape shape = Shape::Square;
  float freq = 0;            // Hz at the start (effects; instruments take the note's)
  float slideSemitones = 0;  // pitch change over `slide`
  float slide = 0;           // seconds of the slide; 0: the whole sound
  float transpose = 0;       // semitones added to the played pitch
  float vibratoDepth = 0;    // semitones
  float vibratoRate = 0;     // Hz
  float duty = 0.5f, dutyEnd = 0.5f;  // square only, swept over the sound
  Envelope env;
  float hold = 0;            // seconds at the sustain level (effects)
  float lowpass = 0, lowpassEnd = 0;  // Hz, 0: off; swept over `filterTime`
  float filterTime = 0;      // seconds of the sweep; 0: the whole sound
  float resonance = 0;       // 0..1
  float highpass = 0;        // Hz, 0: off
  std::vector<float> arp;    // semitone steps cycled at `arpRate`
  float arpRate = 0;         // steps per second
  float repeat = 0;          // seconds: pitch slide and arpeggio start over
  float volume = 1;
  float delay = 0;           // seconds before this layer starts (effects)
  uint32_t seed = 1;         // noise pattern
};

// How long a voice sounds when held for `gate` seconds: the gate plus release.
float VoiceSeconds(const VoiceParams& p, float gate);

// Frames of one voice, made a piece at a time: the same samples whether they
// are asked for all at once or a few at a time, so a clip can be made in
// slices and music while it plays. The parameters must outlive it.
class VoiceRender {
 public:
  // Sounds at `freq` Hz (before transposing), held for `gate` seconds, scaled
  // by `gain`; cut short after `maxFrames`.
  VoiceRender(const VoiceParams& p, float freq, float gate, float gain, size_t maxFrames = SIZE_MAX);
  size_t frames() const { return frames_; }
  size_t left() const { return frames_ - made_; }
  // Adds the next `n` frames (at most left()) to `dst`.
  void Mix(float* dst, size_t n);

  // Pitch, duty, filter sweeps and the envelope change slowly: they are
  // computed once per block and ramped across it, which keeps exp2, tan and
  // the envelope's branches out of the per-sample loop.
  static constexpr size_t kBlock = 16;

 private:
  template <Shape S>
  void NextBlock();

  const VoiceParams* p_;
  void (VoiceRender::*nextBlock_)() = nullptr;
  float gate_, total_, base_, slideTime_, filterTime_, amp_;
  bool useLp_, sweepLp_, useHp_, arp_, pitchMoves_;
  Oscillator osc_;
  LowPass lp_;
  HighPass hp_;
  size_t frames_ = 0, made_ = 0;
  size_t block_ = 0;     // first frame of the block in buf_
  size_t blockLen_ = 0;  // frames in buf_
  size_t inBlock_ = 0;   // of them given out
  float level_ = 0, nextLevel_ = 0, dLevel_ = 0, step_ = 0;
  float buf_[kBlock] = {};
};

// Adds the voice to `out` starting at frame `start`, at `freq` Hz (before
// transposing), held for `gate` seconds, scaled by `gain`. With `wrap` the
// buffer is a loop: samples past its end continue at its beginning.
void RenderVoice(const VoiceParams& p, float freq, float gate, float gain,
                 std::vector<float>& out, size_t start, bool wrap);

}  // namespace sv::synth
