#include "effects/glow.h"

#include "platform/time.h"

namespace {
// Each step: the time since activation it waits for (strictly passed), and the scale it sets.
struct GlowStep { float time, scale; };
constexpr GlowStep kSteps[] = {{0.1f, 2}, {0.2f, 2.5f}, {0.3f, 3}, {0.4f, 3.5f},
                               {0.6f, 3}, {0.7f, 2.5f}, {0.8f, 2}, {0.9f, 1}};
}  // namespace

void Glow::OnEnable() {
  gameObject().localScale = {1, 1, 1};
  shotDelay = 0;
  glowStep = 0;
}

void Glow::Update() {
  shotDelay += sv::Time::deltaTime();
  if (glowStep < 0 || glowStep > 7) return;
  const GlowStep& s = kSteps[glowStep];
  if (shotDelay > s.time) {  // at most one step a frame
    gameObject().localScale = {s.scale, s.scale, s.scale};
    ++glowStep;
  }
}
