#include "synth/pcm.h"

#include <cmath>

namespace sv::synth {

namespace {
constexpr float kKnee = 0.8f;

float SoftLimit(float x) {
  if (!std::isfinite(x)) return 0;
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  // Above the knee the curve approaches 1 without ever reaching it.
  float over = (a - kKnee) / (1 - kKnee);
  float bent = kKnee + (1 - kKnee) * std::tanh(over);
  return x < 0 ? -bent : bent;
}
}  // namespace

void ToInt16(const float* mix, size_t n, float gain, int16_t* out) {
  for (size_t i = 0; i < n; ++i) {
    float v = SoftLimit(mix[i] * gain) * 32767.0f;
    out[i] = static_cast<int16_t>(v + (v >= 0 ? 0.5f : -0.5f));  // rounded; |v| stays below 32767.5
  }
}

std::vector<int16_t> ToInt16(const std::vector<float>& mix, float gain) {
  std::vector<int16_t> out(mix.size());
  ToInt16(mix.data(), mix.size(), gain, out.data());
  return out;
}

}  // namespace sv::synth
