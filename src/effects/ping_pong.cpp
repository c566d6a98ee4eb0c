/*
 * Advances an alpha value and turns it round at its bounds, keeping the direction in the sign of
 * `speed`.
 */
#include "effects/ping_pong.h"

#include <cmath>

#include "platform/data.h"
#include "platform/sprite.h"
#include "platform/time.h"

sv::Color PingPong::Step(sv::Color c, bool update) {
  if (update) c.a += speed * sv::Time::deltaTime();
  if (c.a < min) {
    // The sign is set, not flipped, so the alpha heads back inside whichever way it was moving
    // before.
    speed = std::fabs(speed);
    c.a = min;
  }
  if (c.a > max) {
    speed = -std::fabs(speed);
    c.a = max;
  }
  return c;
}

void PingPong::Load(const sv::Props& p) {
  sv::Props q = p.Child("pingPong");
  speed = q.Float("speed", speed);
  min = q.Float("min", min);
  max = q.Float("max", max);
}

void PulseDrawer(Mode mode, PingPong& pulse, sv::SpriteDrawer* drawer, bool update) {
  if (mode != Mode::PingPong || !drawer) return;
  drawer->color = pulse.Step(drawer->color, update);
}
