// The page's input events (emscripten/html5.h) turned into the game's: every
// touch of the canvas, the mouse, Esc and the game's keys, and whether the
// page is hidden or has lost focus (the game pauses then, as the desktop
// does on focus loss).
#pragma once
#include <emscripten/html5.h>

#include <functional>
#include <vector>

#include "backends/common/game_frame.h"
#include "backends/web/key_controls.h"
#include "backends/web/pointer_tracker.h"

namespace sv::web {

class Html5Input {
 public:
  Html5Input() = default;
  Html5Input(const Html5Input&) = delete;
  Html5Input& operator=(const Html5Input&) = delete;
  ~Html5Input();

  // Registers the callbacks on "#canvas" and the window. `onPause` hears at
  // once when the game goes away or comes back: a hidden page gets no frames,
  // so its sound must stop right there, not at the next frame.
  void Listen(std::function<void(bool paused)> onPause);
  // The canvas as it is now laid out; pointer coordinates map through it.
  void SetCanvas(const CanvasSize& size, double left, double top);
  // What happened since the last call, in order.
  void Take(std::vector<InputEvent>& out);
  bool paused() const { return hidden_ || blurred_; }
  // True once after the game went away or came back.
  bool TakePauseChange();

  // Callbacks (public for the C callbacks' sake).
  void OnTouch(PointerTracker::TouchKind kind, const EmscriptenTouchEvent& e);
  void OnMouse(int type, const EmscriptenMouseEvent& e);
  bool OnKey(const EmscriptenKeyboardEvent& e, bool down);
  void OnFocus(bool focused);
  void OnVisibility(bool hidden);

 private:
  void SetPaused(bool hidden, bool blurred);

  PointerTracker tracker_;
  KeyControls keys_;
  CanvasSize canvas_;
  double left_ = 0, top_ = 0;
  std::vector<InputEvent> pending_;
  bool hidden_ = false, blurred_ = false, pauseChanged_ = false;
  bool listening_ = false;
  std::function<void(bool)> onPause_;
};

}  // namespace sv::web
