#include "synth/filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sv::synth {

void LowPass::Set(float cutoffHz, float resonance, float rate) {
  float fc = std::clamp(cutoffHz, 10.0f, rate * 0.45f);
  float g = static_cast<float>(std::tan(std::numbers::pi * fc / rate));
  // resonance 0 is a plain slope, 1 rings strongly.
  float q = 0.707f + std::clamp(resonance, 0.0f, 1.0f) * 9.3f;
  float k = 1 / q;
  float a1 = 1 / (1 + g * (g + k));
  float a2 = g * a1;
  float a3 = g * a2;
  // v1 = a1 ic1 + a2 (x - ic2), v2 = ic2 + a2 ic1 + a3 (x - ic2);
  // output v2, then ic1 = 2 v1 - ic1 and ic2 = 2 v2 - ic2.
  o1_ = a2;
  o2_ = 1 - a3;
  ox_ = a3;
  s11_ = 2 * a1 - 1;
  s12_ = -2 * a2;
  s1x_ = 2 * a2;
  s21_ = 2 * a2;
  s22_ = 1 - 2 * a3;
  s2x_ = 2 * a3;
}

void HighPass::Set(float cutoffHz, float rate) {
  float rc = 1 / (2 * std::numbers::pi_v<float> * std::max(cutoffHz, 1.0f));
  float dt = 1 / rate;
  a_ = rc / (rc + dt);
}

}  // namespace sv::synth
