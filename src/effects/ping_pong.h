// The alpha pulse shared by every pulsing behaviour (beams, shield, glows):
// the alpha runs between `min` and `max` at |speed| per second and turns back
// at each end. Each object keeps its own, since `speed` flips sign as it runs.
#pragma once
#include "platform/math.h"

namespace sv {
class Props;
class SpriteDrawer;
}

struct PingPong {
  float speed = 1, min = 0.25f, max = 1;
  // The colour with its alpha advanced (when `update`) and kept inside the bounds.
  sv::Color Step(sv::Color c, bool update);
  // Reads "pingPong": {"speed":..,"min":..,"max":..} over the class's defaults.
  void Load(const sv::Props& p);
};

enum class Mode { PingPong = 0 };

// `_Update(update)` of a pulsing behaviour: only in mode PingPong, and only
// with a drawer to pulse.
void PulseDrawer(Mode mode, PingPong& pulse, sv::SpriteDrawer* drawer, bool update);
