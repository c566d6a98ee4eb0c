// What SDL's events mean for the game. One stream steers: finger events,
// which SDL also makes from mouse drags (SDL_HINT_MOUSE_TOUCH_EVENTS), so a
// drag is never counted twice; mouse events themselves are ignored. The first
// finger down is touch 0 until it lifts. Losing focus, being minimised or
// sent to the background pauses the game; coming back resumes it. While
// paused the picture stands still: it is drawn again (Redraw) only when the
// window is uncovered or changes size.
#pragma once
#include <SDL.h>
#include <vector>
#include "platform/math.h"

namespace sv::desktop {

struct DesktopAction {
  enum Kind {
    PointerDown, PointerMove, PointerUp, PointerCancel,
    Back, ToggleFullscreen, Pause, Resume, Redraw, Quit
  } kind;
  Vec2 px{};  // pointer actions: drawable pixels, origin bottom left, y up
  bool operator==(const DesktopAction&) const = default;
};

class EventTranslator {
 public:
  // Appends the actions one event stands for. Finger coordinates (0..1 of
  // the window, y down) are mapped onto the drawable's pixels.
  void Translate(const SDL_Event& e, int drawableW, int drawableH, std::vector<DesktopAction>& out);
  bool paused() const { return !focused_ || minimized_ || background_; }
  bool touching() const { return touching_; }

 private:
  void Finger(const SDL_TouchFingerEvent& f, Uint32 type, int w, int h, std::vector<DesktopAction>& out);
  void SetState(bool& flag, bool value, std::vector<DesktopAction>& out);

  bool touching_ = false;
  SDL_TouchID touchId_ = 0;
  SDL_FingerID fingerId_ = 0;
  bool focused_ = true, minimized_ = false, background_ = false;
};

}  // namespace sv::desktop
