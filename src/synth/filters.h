// The filters of a voice: a resonant low-pass and a gentle high-pass.
#pragma once
#include <cstring>

namespace sv::synth {

// State-variable low-pass (trapezoidal form): stable at any cutoff, so
// sweeping it per block never blows up.
class LowPass {
 public:
  void Set(float cutoffHz, float resonance, float rate);
  // The filter's two states written as one linear update: the same result
  // as the textbook form with a shorter chain of dependent operations.
  float Process(float x) {
    float y = o2_ * ic2_ + o1_ * ic1_ + ox_ * x;
    float n1 = s11_ * ic1_ + s12_ * ic2_ + s1x_ * x;
    float n2 = s22_ * ic2_ + s21_ * ic1_ + s2x_ * x;
    ic1_ = n1;
    ic2_ = n2;
    return y;
  }
  // Whether both would go on to give exactly the same output (same settings assumed).
  bool SameState(const LowPass& o) const {
    return std::memcmp(&ic1_, &o.ic1_, sizeof ic1_) == 0 && std::memcmp(&ic2_, &o.ic2_, sizeof ic2_) == 0;
  }

 private:
  float o1_ = 0, o2_ = 1, ox_ = 0;
  float s11_ = 0, s12_ = 0, s1x_ = 0, s21_ = 0, s22_ = 1, s2x_ = 0;
  float ic1_ = 0, ic2_ = 0;
};

// One-pole high-pass: takes away rumble and DC.
class HighPass {
 public:
  void Set(float cutoffHz, float rate);
  float Process(float x) {
    float y = a_ * (prevOut_ + x - prevIn_);
    prevIn_ = x;
    prevOut_ = y;
    return y;
  }

 private:
  float a_ = 1, prevIn_ = 0, prevOut_ = 0;
};

}  // namespace sv::synth
