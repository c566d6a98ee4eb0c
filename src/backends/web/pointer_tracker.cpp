/*
 * Turns browser touches and mouse events into one stream of pointer events, appended to the
 * caller's list. source_ names the current owner of the pointer: a press claims it when it is
 * free, moves pass only from the owner, and a release, cancel or loss frees it. A new PointerDown
 * therefore comes only after the previous one got its PointerUp or PointerCancel.
 */
#include "backends/web/pointer_tracker.h"

namespace sv::web {

Vec2 CssToScreen(double x, double y, const CanvasSize& c) {
  // A canvas without a layout size has no scale, and dividing by it must be avoided.
  if (c.cssW <= 0 || c.cssH <= 0) return {};
  // On a 300 by 600 canvas backed by 600 by 1200 pixels, (100, 150) becomes (200, 900): y is
  // flipped in CSS pixels, then scaled.
  return {static_cast<float>(x * c.pixelsW / c.cssW), static_cast<float>((c.cssH - y) * c.pixelsH / c.cssH)};
}

void PointerTracker::Touch(TouchKind kind, std::span<const TouchPoint> touches, const CanvasSize& c,
                           double nowMs, std::vector<InputEvent>& out) {
  // Stamped for touches that do not steer too, so MouseDown also ignores the imitations of those.
  lastTouchMs_ = nowMs;
  if (kind == TouchKind::Start && source_ == Source::Mouse) {
    // A finger wins over a mouse drag in progress.
    out.push_back({InputEvent::PointerCancel});
    source_ = Source::None;
  }
  for (const TouchPoint& t : touches) {
    if (!t.changed) continue;
    const bool ours = source_ == Source::Touch && t.id == touchId_;
    switch (kind) {
      case TouchKind::Start:
        // Only a new Start claims the pointer: a second finger still down when the first lifts
        // does not take over.
        if (source_ != Source::None) break;
        source_ = Source::Touch;
        touchId_ = t.id;
        out.push_back({InputEvent::PointerDown, CssToScreen(t.x, t.y, c)});
        break;
      case TouchKind::Move:
        if (ours) out.push_back({InputEvent::PointerMove, CssToScreen(t.x, t.y, c)});
        break;
      case TouchKind::End:
        if (!ours) break;
        source_ = Source::None;
        out.push_back({InputEvent::PointerUp, CssToScreen(t.x, t.y, c)});
        break;
      case TouchKind::Cancel:
        if (!ours) break;
        source_ = Source::None;
        out.push_back({InputEvent::PointerCancel});
        break;
    }
  }
}

void PointerTracker::MouseDown(double x, double y, int button, const CanvasSize& c, double nowMs,
                               std::vector<InputEvent>& out) {
  // After a touch at 5000 ms, a press at 5600 is ignored and one at 6000 counts.
  if (button != 0 || source_ != Source::None || nowMs - lastTouchMs_ < kMouseAfterTouchMs) return;
  source_ = Source::Mouse;
  out.push_back({InputEvent::PointerDown, CssToScreen(x, y, c)});
}

void PointerTracker::MouseMove(double x, double y, const CanvasSize& c, std::vector<InputEvent>& out) {
  if (source_ == Source::Mouse) out.push_back({InputEvent::PointerMove, CssToScreen(x, y, c)});
}

void PointerTracker::MouseUp(double x, double y, int button, const CanvasSize& c, std::vector<InputEvent>& out) {
  if (button != 0 || source_ != Source::Mouse) return;
  source_ = Source::None;
  out.push_back({InputEvent::PointerUp, CssToScreen(x, y, c)});
}

void PointerTracker::Lost(std::vector<InputEvent>& out) {
  if (source_ == Source::None) return;
  source_ = Source::None;
  out.push_back({InputEvent::PointerCancel});
}

}  // namespace sv::web
