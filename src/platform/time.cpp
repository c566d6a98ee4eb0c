// The game clock, kept by the frame loop.
#include "platform/time.h"

#include "platform/world_internal.h"

namespace sv::Time {
float deltaTime() { return W().dt; }
float unscaledDeltaTime() { return W().unscaledDt; }
float time() { return static_cast<float>(W().time); }
float timeScale() { return W().timeScale; }
void SetTimeScale(float s) { W().timeScale = s < 0 ? 0 : s; }
int frameCount() { return W().frame; }
}  // namespace sv::Time
