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

EffectRender::EffectRender(EffectDef e) : def_(std::move(e)) {}

bool EffectRender::Step(size_t& budget) {
  // The float mix is twice the size of the clip it becomes: only the clip
  // being made holds one, not every clip waiting its turn.
  if (!started_) {
    mix_.assign(static_cast<size_t>(std::ceil(EffectSeconds(def_) * kSampleRate)), 0.0f);
    started_ = true;
  }
  size_t work = 0;
  while (!done_) {
    if (!voice_) {
      if (layer_ == def_.layers.size()) {
        if (def_.loop) CrossfadeLoop(mix_, static_cast<size_t>(std::lround(def_.crossfade * kSampleRate)));
        pcm_.channels = 1;
        pcm_.loop = def_.loop;
        pcm_.samples = ToInt16(mix_, def_.volume);
        mix_ = {};
        done_ = true;
        break;
      }
      // Each layer is added over the mix from its delay on, cut off where the mix ends.
      const VoiceParams& l = def_.layers[layer_];
      at_ = static_cast<size_t>(std::lround(l.delay * kSampleRate));
      if (at_ >= mix_.size() || l.freq <= 0) {
        ++layer_;
        continue;
      }
      voice_.emplace(l, l.freq, LayerGate(l), 1.0f, mix_.size() - at_);
    }
    if (work >= budget && work > 0) break;
    const size_t n = std::min(voice_->left(), std::max<size_t>(budget - std::min(work, budget), 1));
    voice_->Mix(mix_.data() + at_, n);
    at_ += n;
    work += n;
    if (voice_->left() == 0) {
      voice_.reset();
      ++layer_;
    }
  }
  budget -= std::min(work, budget);
  return done_;
}

Pcm RenderEffect(const EffectDef& e) {
  EffectRender render(e);
  for (size_t budget = SIZE_MAX; !render.Step(budget); budget = SIZE_MAX) {
  }
  return render.Take();
}

}  // namespace sv::synth
