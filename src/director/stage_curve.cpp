/*
 * Reads a per-stage value's settings and evaluates them.
 */
#include "director/stage_curve.h"

#include <algorithm>

StageCurve StageCurve::FromData(const sv::Props& p) {
  StageCurve c;
  c.base = p.Float("base", c.base);
  c.perStage = p.Float("perStage", c.perStage);
  if (p.Has("laterFrom")) {
    c.laterFrom = p.Int("laterFrom");
    c.laterBase = p.Float("laterBase", c.base);
  }
  c.max = p.Float("max", c.max);
  return c;
}

// The full stage index counts after the switch too: base 1500 from stage 10, plus 10 per stage,
// gives 1600 at stage 10 before the cap.
float StageCurve::At(int stage) const {
  float start = stage >= laterFrom ? laterBase : base;
  return std::min(start + perStage * static_cast<float>(stage), max);
}
