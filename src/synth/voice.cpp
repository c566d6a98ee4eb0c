#include "synth/voice.h"

#include <algorithm>
#include <cmath>

#include "synth/filters.h"
#include "synth/pcm.h"

namespace sv::synth {

namespace {
// Pitch, duty, filter sweeps and the envelope change slowly: they are
// computed once per block and ramped across it, which keeps exp2, tan and
// the envelope's branches out of the per-sample loop.
constexpr size_t kBlock = 16;

template <Shape S>
void RenderShape(const VoiceParams& p, float freq, float gate, float gain, std::vector<float>& out,
                 size_t start, bool wrap) {
  const float rate = static_cast<float>(kSampleRate);
  const float total = VoiceSeconds(p, gate);
  size_t frames = static_cast<size_t>(std::ceil(total * rate));
  if (!wrap) frames = start < out.size() ? std::min(frames, out.size() - start) : 0;
  if (frames == 0) return;

  Oscillator osc(p.seed);
  LowPass lp;
  HighPass hp;
  const bool useLp = p.lowpass > 0;
  const bool sweepLp = useLp && p.lowpassEnd > 0 && p.lowpassEnd != p.lowpass;
  const bool useHp = p.highpass > 0;
  if (useLp) lp.Set(p.lowpass, p.resonance, rate);
  if (useHp) hp.Set(p.highpass, rate);

  const float base = freq * std::exp2(p.transpose / 12);
  const float slideTime = p.slide > 0 ? p.slide : total;
  const float filterTime = p.filterTime > 0 ? p.filterTime : total;
  const bool arp = !p.arp.empty() && p.arpRate > 0;
  const bool pitchMoves = p.slideSemitones != 0 || arp || p.vibratoDepth > 0;
  const float amp = gain * p.volume;

  float* data = out.data();
  const size_t size = out.size();
  size_t idx = wrap ? start % size : start;
  float level = p.env.Level(0, gate) * amp;
  float step = base / rate;
  for (size_t block = 0; block < frames; block += kBlock) {
    const float t = static_cast<float>(block) / rate;
    if (pitchMoves) {
      float pt = p.repeat > 0 ? std::fmod(t, p.repeat) : t;
      float semis = p.slideSemitones * std::min(pt / slideTime, 1.0f);
      if (arp) semis += p.arp[static_cast<size_t>(pt * p.arpRate) % p.arp.size()];
      if (p.vibratoDepth > 0) semis += p.vibratoDepth * SineCycle(t * p.vibratoRate);
      step = base * std::exp2(semis / 12) / rate;
    }
    const float duty = p.duty + (p.dutyEnd - p.duty) * std::min(t / total, 1.0f);
    if (sweepLp) {
      float v = std::min(t / filterTime, 1.0f);
      lp.Set(p.lowpass * std::pow(p.lowpassEnd / p.lowpass, v), p.resonance, rate);
    }
    const size_t n = std::min(kBlock, frames - block);
    const float nextLevel = p.env.Level(static_cast<float>(block + n) / rate, gate) * amp;
    const float dLevel = (nextLevel - level) / static_cast<float>(n);
    // In stages, so each loop has one short dependency chain.
    float buf[kBlock];
    for (size_t i = 0; i < n; ++i) buf[i] = osc.Next<S>(step, duty);
    if (useLp)
      for (size_t i = 0; i < n; ++i) buf[i] = lp.Process(buf[i]);
    if (useHp)
      for (size_t i = 0; i < n; ++i) buf[i] = hp.Process(buf[i]);
    if (idx + n <= size) {
      float* dst = data + idx;
      for (size_t i = 0; i < n; ++i) dst[i] += buf[i] * (level + dLevel * static_cast<float>(i));
      idx += n;
      if (idx == size) idx = 0;  // only reached when wrapping
    } else {
      for (size_t i = 0; i < n; ++i) {
        data[idx] += buf[i] * (level + dLevel * static_cast<float>(i));
        if (++idx == size) idx = 0;
      }
    }
    level = nextLevel;
  }
}
}  // namespace

float VoiceSeconds(const VoiceParams& p, float gate) {
  // With no sustain the sound is over once it has decayed, however long it is held.
  const Envelope& e = p.env;
  if (e.sustain <= 0 && gate > e.attack + e.decay) return e.attack + e.decay;
  return gate + e.release;
}

void RenderVoice(const VoiceParams& p, float freq, float gate, float gain,
                 std::vector<float>& out, size_t start, bool wrap) {
  if (out.empty() || freq <= 0) return;
  switch (p.shape) {
    case Shape::Square: return RenderShape<Shape::Square>(p, freq, gate, gain, out, start, wrap);
    case Shape::Saw: return RenderShape<Shape::Saw>(p, freq, gate, gain, out, start, wrap);
    case Shape::Triangle: return RenderShape<Shape::Triangle>(p, freq, gate, gain, out, start, wrap);
    case Shape::Sine: return RenderShape<Shape::Sine>(p, freq, gate, gain, out, start, wrap);
    case Shape::Noise: return RenderShape<Shape::Noise>(p, freq, gate, gain, out, start, wrap);
  }
}

}  // namespace sv::synth
