// One oscillator: a waveform read at a phase that the caller advances.
#pragma once
#include <cmath>
#include <cstdint>

namespace sv::synth {

enum class Shape { Square, Saw, Triangle, Sine, Noise };

// One cycle of a sine in kSineTableSize steps (plus the first again at the end).
constexpr int kSineTableSize = 1024;
const float* SineTable();

// Sine of a phase in cycles, read from the table: cheap enough for every sample.
inline float SineCycle(float phase, const float* table = SineTable()) {
  phase -= std::floor(phase);
  float pos = phase * kSineTableSize;
  int i = static_cast<int>(pos);
  if (i >= kSineTableSize) i = kSineTableSize - 1;
  return table[i] + (table[i + 1] - table[i]) * (pos - i);
}

class Oscillator {
 public:
  explicit Oscillator(uint32_t seed);
  // Next sample in -1..1 of shape S. `step` is the frequency in cycles per sample; for
  // noise it is how often a new random value is drawn. `duty` is the high
  // part of a square's cycle.
  template <Shape S>
  float Next(float step, float duty);

 private:
  // Band-limited step correction: rounds off the jump of a square or saw
  // within one sample either side, which keeps high notes from aliasing.
  static float PolyBlep(float t, float dt) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
      t = (t - 1) / dt;
      return t * t + t + t + 1;
    }
    return 0;
  }
  // -1..1, deterministic for a seed (xorshift32: the same noise on every
  // platform and every run).
  float Random() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

  const float* sine_ = SineTable();
  float phase_ = 0;
  uint32_t state_;
  float held_ = 0;  // the noise value being held
};

// Inline and specialised by shape: it runs once per sample of every voice.
template <Shape S>
inline float Oscillator::Next(float step, float duty) {
  if (step < 0) step = 0;
  if (S != Shape::Noise && step > 0.5f) step = 0.5f;  // above Nyquist it would only alias
  float p = phase_;
  float out = 0;
  if constexpr (S == Shape::Square) {
    out = p < duty ? 1.0f : -1.0f;
    if (step > 0) {
      out += PolyBlep(p, step);
      float fall = p - duty;
      if (fall < 0) fall += 1;
      out -= PolyBlep(fall, step);
    }
    out -= 2 * duty - 1;  // a narrow pulse is mostly low: take away its offset
  } else if constexpr (S == Shape::Saw) {
    out = 2 * p - 1;
    if (step > 0) out -= PolyBlep(p, step);
  } else if constexpr (S == Shape::Triangle) {
    out = 1 - 4 * std::fabs(p - 0.5f);
  } else if constexpr (S == Shape::Sine) {
    float pos = p * kSineTableSize;  // the phase is always within 0..1 here
    int i = static_cast<int>(pos);
    out = sine_[i] + (sine_[i + 1] - sine_[i]) * (pos - i);
  } else {
    out = held_;
  }
  p += step;
  if (p >= 1) {
    p -= static_cast<float>(static_cast<int>(p));
    if constexpr (S == Shape::Noise) held_ = Random();
  }
  phase_ = p;
  return out;
}

}  // namespace sv::synth
