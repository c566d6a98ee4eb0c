/*
 * Turns taps and drag steps into calls on the sink. Frame and Steer press only while down_ is
 * false and Lift releases only while it is true, so presses and releases strictly alternate.
 */
#include "autoplay/finger.h"

namespace sv::autoplay {

void Finger::Tap(Vec2 px, float hold) {
  tap_ = TapStep::Press;
  tapAt_ = px;
  holdLeft_ = hold;
}

bool Finger::Frame(float dt) {
  switch (tap_) {
    case TapStep::None: return false;
    case TapStep::Press:
      if (down_) {
        Lift();  // the thumb leaves the screen before it taps
        return true;
      }
      sink_.Down(tapAt_);
      down_ = true;
      pos_ = tapAt_;
      tap_ = TapStep::Hold;
      return true;
    case TapStep::Hold:
      holdLeft_ -= dt;
      // The pressing frame does not count: a hold of 0.1 at 0.04 a frame lifts on the third frame
      // spent here.
      if (holdLeft_ > 0) return true;
      Lift();
      tap_ = TapStep::None;
      return true;
  }
  return false;
}

void Finger::Steer(Vec2 delta, Vec2 grip, const PixelRect& safe) {
  if (!down_) {
    sink_.Down(grip);
    down_ = true;
    pos_ = grip;
    return;
  }
  if (delta.x == 0 && delta.y == 0) return;
  Vec2 next = pos_ + delta;
  if (!safe.Contains(next)) {
    Lift();
    return;
  }
  sink_.Move(next);
  pos_ = next;
}

void Finger::Lift() {
  if (!down_) return;
  sink_.Up(pos_);
  down_ = false;
}

}  // namespace sv::autoplay
