// Sine and cosine of degrees by one fixed polynomial, so that the player's
// choices (and so the game it plays) are the same with every C library.
#pragma once
#include <cmath>

namespace sv::autoplay {

inline float SinDeg(float deg) {
  if (!std::isfinite(deg)) return 0;
  float x = deg - 360.0f * std::floor(deg / 360.0f + 0.5f);  // -180..180
  if (x > 90) x = 180 - x;
  if (x < -90) x = -180 - x;
  float r = x * 0.017453292f, r2 = r * r;
  // Taylor series to r^11: within 1e-7 on -90..90 degrees.
  return r * (1 - r2 / 6 * (1 - r2 / 20 * (1 - r2 / 42 * (1 - r2 / 72 * (1 - r2 / 110)))));
}

inline float CosDeg(float deg) { return SinDeg(deg + 90); }

}  // namespace sv::autoplay
