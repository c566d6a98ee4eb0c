// What the browser's touches and mouse mean for the game. Every touch of the
// canvas comes here; the first finger down is touch 0 and steers until it
// lifts (a second finger never steals it). A mouse drag acts as touch 0 on a
// desktop browser, but never alongside a touch, nor from the mouse events a
// phone makes up after a tap. Coordinates arrive as CSS pixels from the
// canvas's top left and leave as drawable pixels, origin bottom left, y up.
#pragma once
#include <span>
#include <vector>

#include "backends/common/game_frame.h"

namespace sv::web {

// The canvas as laid out (CSS pixels) and as drawn (its backing pixels).
struct CanvasSize {
  double cssW = 0, cssH = 0;
  int pixelsW = 0, pixelsH = 0;
};

Vec2 CssToScreen(double x, double y, const CanvasSize& c);

struct TouchPoint {
  long id = 0;
  double x = 0, y = 0;  // CSS pixels from the canvas's top left
  bool changed = false;  // this event is about this touch
};

class PointerTracker {
 public:
  enum class TouchKind { Start, Move, End, Cancel };
  // `touches`: the touches of one browser event; `nowMs` its time.
  void Touch(TouchKind kind, std::span<const TouchPoint> touches, const CanvasSize& c, double nowMs,
             std::vector<InputEvent>& out);
  // Main button only. Moves and the release count anywhere on the page once
  // the press was on the canvas, so a drag may leave it.
  void MouseDown(double x, double y, int button, const CanvasSize& c, double nowMs, std::vector<InputEvent>& out);
  void MouseMove(double x, double y, const CanvasSize& c, std::vector<InputEvent>& out);
  void MouseUp(double x, double y, int button, const CanvasSize& c, std::vector<InputEvent>& out);
  // The page went away (hidden, focus lost): a touch 0 in progress is cancelled.
  void Lost(std::vector<InputEvent>& out);
  bool steering() const { return source_ != Source::None; }

  // Mouse events this soon after a touch are the browser's imitations of it.
  static constexpr double kMouseAfterTouchMs = 1000;

 private:
  enum class Source { None, Touch, Mouse };
  Source source_ = Source::None;
  long touchId_ = 0;
  double lastTouchMs_ = -1e300;
};

}  // namespace sv::web
