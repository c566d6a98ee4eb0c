#include "synth/envelope.h"

namespace sv::synth {

namespace {
// Level while held. Decay falls fast first and settles slowly, like a
// plucked or struck sound.
float HeldLevel(const Envelope& e, float t) {
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.decay) {
    float u = 1 - t / e.decay;
    return e.sustain + (1 - e.sustain) * u * u;
  }
  return e.sustain;
}

// Sound that starts or stops at full level in one sample clicks: the first
// and, without a release, the last moments are always faded.
constexpr float kDeclick = 0.002f;
}  // namespace

float Envelope::Level(float t, float gate) const {
  if (t < 0) return 0;
  float fadeIn = t < kDeclick ? t / kDeclick : 1;
  if (t < gate) {
    float level = HeldLevel(*this, t) * fadeIn;
    if (release <= 0 && gate - t < kDeclick) level *= (gate - t) / kDeclick;
    return level;
  }
  if (release <= 0) return 0;
  float r = (t - gate) / release;
  if (r >= 1) return 0;
  float u = 1 - r;
  return HeldLevel(*this, gate) * u * u * fadeIn;
}

}  // namespace sv::synth
