// A sound effect: voices stacked as layers, each with its own start delay.
#pragma once
#include <optional>
#include <vector>

#include "synth/pcm.h"
#include "synth/sound_job.h"
#include "synth/voice.h"

namespace sv::synth {

struct EffectDef {
  std::vector<VoiceParams> layers;
  float volume = 1;
  // A looping effect ends by fading into its own beginning over `crossfade`
  // seconds, so it repeats without a click.
  bool loop = false;
  float crossfade = 0.1f;
};

// Seconds a layer is held: through attack and decay, then `hold` at sustain.
float LayerGate(const VoiceParams& v);
// Seconds of the whole effect before any loop crossfade.
float EffectSeconds(const EffectDef& e);

// Mono 16-bit PCM at 44100 Hz.
Pcm RenderEffect(const EffectDef& e);

// The same, made a slice at a time.
class EffectRender : public SoundJob {
 public:
  explicit EffectRender(EffectDef e);
  EffectRender(const EffectRender&) = delete;  // its voice points into its definition
  EffectRender& operator=(const EffectRender&) = delete;
  bool Step(size_t& budget) override;
  // The clip, once Step has returned true.
  Pcm Take() { return std::move(pcm_); }

 private:
  EffectDef def_;
  std::vector<float> mix_;
  size_t layer_ = 0;                  // the layer being made
  std::optional<VoiceRender> voice_;  // and its voice
  size_t at_ = 0;                     // where its next frame goes
  bool started_ = false;              // the mix is made at the first step
  bool done_ = false;
  Pcm pcm_;
};

}  // namespace sv::synth
