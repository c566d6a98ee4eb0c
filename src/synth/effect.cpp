#include "synth/effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sv::synth {

float LayerGate(const VoiceParams& v) { return v.env.attack + v.env.decay + v.hold; }

float EffectSeconds(const EffectDef& e) {
  float end = 0;
  for (const auto& l : e.layers) end = std::max(end, l.delay + VoiceSeconds(l, LayerGate(l)));
  return end;
}

namespace {
// Folds the last `fade` frames over the first ones: playback runs from the
// end straight into what followed it, then eases back into the beginning.
void CrossfadeLoop(std::vector<float>& mix, size_t fade) {
  if (fade == 0 || mix.size() < 2 * fade) return;
  size_t loopLen = mix.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    float w = static_cast<float>(i) / fade * std::numbers::pi_v<float> / 2;
    mix[i] = mix[i] * std::sin(w) + mix[loopLen + i] * std::cos(w);
  }
  mix.resize(loopLen);
}
}  // namespace

Pcm RenderEffect(const EffectDef& e) {
  size_t frames = static_cast<size_t>(std::ceil(EffectSeconds(e) * kSampleRate));
  std::vector<float> mix(frames, 0.0f);
  for (const auto& l : e.layers) {
    size_t start = static_cast<size_t>(std::lround(l.delay * kSampleRate));
    RenderVoice(l, l.freq, LayerGate(l), 1.0f, mix, start, false);
  }
  if (e.loop) CrossfadeLoop(mix, static_cast<size_t>(std::lround(e.crossfade * kSampleRate)));
  Pcm pcm;
  pcm.channels = 1;
  pcm.loop = e.loop;
  pcm.samples = ToInt16(mix, e.volume);
  return pcm;
}

}  // namespace sv::synth
