// A sound effect: voices stacked as layers, each with its own start delay.
#pragma once
#include <vector>

#include "synth/pcm.h"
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

}  // namespace sv::synth
