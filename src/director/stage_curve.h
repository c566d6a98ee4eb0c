// A value that grows with the stage index: base + perStage x stage, with
// another base from a later stage on, and at most `max`. Scene data:
// {"base": 800, "perStage": 10, "laterFrom": 10, "laterBase": 1500, "max": 5}.
#pragma once
#include <limits>

#include "platform/data.h"

struct StageCurve {
  float base = 0;
  float perStage = 0;
  int laterFrom = std::numeric_limits<int>::max();
  float laterBase = 0;
  float max = std::numeric_limits<float>::infinity();

  static StageCurve FromData(const sv::Props& p);
  float At(int stage) const;
};
