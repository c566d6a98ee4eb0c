// Sine and cosine of degrees: the engine's own, so that the player's choices
// (and so the game it plays) are the same with every C library.
#pragma once
#include "platform/math.h"

namespace sv::autoplay {

inline float SinDeg(float deg) { return std::isfinite(deg) ? sv::SinDeg(deg) : 0; }
inline float CosDeg(float deg) { return std::isfinite(deg) ? sv::CosDeg(deg) : 0; }

}  // namespace sv::autoplay
