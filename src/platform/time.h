// Game clock: scaled, clamped frame time and the global time scale.
#pragma once

namespace sv::Time {
float deltaTime();            // scaled and clamped seconds of this frame
float unscaledDeltaTime();
float time();                 // scaled seconds since program start
float timeScale();
void SetTimeScale(float s);   // 0 pauses: physics, delayed calls and waits stand still
int frameCount();
constexpr float kMaxFrame = 1.0f / 3.0f;  // a stall never makes bullets tunnel
constexpr float kFixedStep = 0.02f;       // physics step, scaled seconds
}  // namespace sv::Time
