// Touch 0 as a person's thumb works it: pressed down, dragged by small steps
// (the ship follows the thumb's travel, not the thumb), kept on the screen by
// lifting and pressing again when it nears an edge, and lifted to tap a
// control. At most one thing happens to it in a frame, as the game reads one
// touch phase a frame.
#pragma once
#include "platform/math.h"

namespace sv::autoplay {

// Where the thumb's presses go: the game's input layer, or a test's record.
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void Down(Vec2 px) = 0;
  virtual void Move(Vec2 px) = 0;
  virtual void Up(Vec2 px) = 0;
};

// Screen pixels, origin at the bottom left.
struct PixelRect {
  float x0, y0, x1, y1;
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

class Finger {
 public:
  explicit Finger(PointerSink& sink) : sink_(sink) {}

  bool down() const { return down_; }
  Vec2 position() const { return pos_; }
  // A tap is under way; it goes on by itself in Frame().
  bool tapping() const { return tap_ != TapStep::None; }

  // Runs this frame's step of a tap; true when the frame was used by it.
  bool Frame(float dt);
  // Starts a tap at `px`, held for `hold` seconds; a thumb that is down is lifted first.
  void Tap(Vec2 px, float hold);
  // Drags by `delta` pixels. A thumb that is up is pressed at `grip` instead
  // (the game takes a press as a start, not a move); a drag that would leave
  // `safe` lifts the thumb, to press again next time.
  void Steer(Vec2 delta, Vec2 grip, const PixelRect& safe);
  void Lift();

 private:
  enum class TapStep { None, Press, Hold };
  PointerSink& sink_;
  bool down_ = false;
  Vec2 pos_;
  TapStep tap_ = TapStep::None;
  Vec2 tapAt_;
  float holdLeft_ = 0;
};

}  // namespace sv::autoplay
