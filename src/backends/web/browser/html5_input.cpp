/*
 * Browser events reach the object through the user pointer given to Listen's registrations.
 * Touches and the mouse are shifted to the canvas's corner and pass through tracker_, game keys
 * through keys_, and what comes of them gathers in pending_ until Take. Focus and visibility meet
 * in SetPaused, which calls onPause_ at once and leaves a flag for TakePauseChange. The browser
 * side holds a plain pointer to the object, so it has to stay alive while registered; the
 * destructor unregisters it.
 */
#include "backends/web/browser/html5_input.h"

#include <emscripten/html5.h>

#include <emscripten.h>

#include <cstring>
#include <utility>

namespace sv::web {

namespace {
constexpr const char* kCanvas = "#canvas";

EM_BOOL TouchStart(int, const EmscriptenTouchEvent* e, void* self) {
  static_cast<Html5Input*>(self)->OnTouch(PointerTracker::TouchKind::Start, *e);
  return EM_TRUE;  // no scrolling, zooming or imitation mouse events
}
EM_BOOL TouchMove(int, const EmscriptenTouchEvent* e, void* self) {
  static_cast<Html5Input*>(self)->OnTouch(PointerTracker::TouchKind::Move, *e);
  return EM_TRUE;
}
EM_BOOL TouchEnd(int, const EmscriptenTouchEvent* e, void* self) {
  static_cast<Html5Input*>(self)->OnTouch(PointerTracker::TouchKind::End, *e);
  return EM_TRUE;
}
EM_BOOL TouchCancel(int, const EmscriptenTouchEvent* e, void* self) {
  static_cast<Html5Input*>(self)->OnTouch(PointerTracker::TouchKind::Cancel, *e);
  return EM_TRUE;
}
EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* self) {
  static_cast<Html5Input*>(self)->OnMouse(type, *e);
  // A press on the canvas selects nothing; moves and releases elsewhere are the page's.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}
EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* self) {
  // True cancels the browser's default action for the key, so OnKey decides key by key what the
  // page still gets.
  return static_cast<Html5Input*>(self)->OnKey(*e, type == EMSCRIPTEN_EVENT_KEYDOWN) ? EM_TRUE : EM_FALSE;
}
EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<Html5Input*>(self)->OnFocus(false);
  return EM_FALSE;
}
EM_BOOL Focus(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<Html5Input*>(self)->OnFocus(true);
  return EM_FALSE;
}
EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<Html5Input*>(self)->OnVisibility(e->hidden);
  return EM_FALSE;
}
}  // namespace

Html5Input::~Html5Input() {
  // Without Listen nothing was registered, and clearing would remove handlers that others may have
  // set on the same targets.
  if (!listening_) return;
  // A null callback unregisters. This list mirrors the one in Listen: a handler left behind would
  // call into a destroyed object.
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

void Html5Input::Listen(std::function<void(bool)> onPause) {
  listening_ = true;
  onPause_ = std::move(onPause);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, TouchStart);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, TouchMove);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, TouchEnd);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, TouchCancel);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, Mouse);
  // Moves and releases are heard on the whole window, so a drag that leaves the canvas goes on and
  // its release outside is still noticed.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Key);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Blur);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Focus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, Visibility);
  // The callback tells only of changes, so a page opened in a background tab must be asked for its
  // state. This sets hidden_ directly: onPause_ is not called and no change is flagged, but
  // paused() shows it.
  EmscriptenVisibilityChangeEvent v{};
  if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = v.hidden;
}

void Html5Input::SetCanvas(const CanvasSize& size, double left, double top) {
  canvas_ = size;
  left_ = left;
  top_ = top;
}

void Html5Input::Take(std::vector<InputEvent>& out) {
  // Appends, so events already in out stay ahead of these.
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

// Reading clears the flag. Going away and coming back between two reads gives a single true, so
// the state itself is to be read from paused().
bool Html5Input::TakePauseChange() { return std::exchange(pauseChanged_, false); }

void Html5Input::OnTouch(PointerTracker::TouchKind kind, const EmscriptenTouchEvent& e) {
  TouchPoint points[32];
  // Touches beyond the array's 32 places are left out.
  const int n = e.numTouches < 32 ? e.numTouches : 32;
  for (int i = 0; i < n; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // Event positions count from the corner of the page's visible area: with the canvas at left
    // 100, a touch at 250 becomes 150. The list also holds fingers that did nothing new, which
    // isChanged tells apart.
    points[i] = {t.identifier, t.clientX - left_, t.clientY - top_, t.isChanged != 0};
  }
  if (kind == PointerTracker::TouchKind::Start) OnFocus(true);  // a touch is the player being here
  tracker_.Touch(kind, std::span<const TouchPoint>(points, static_cast<size_t>(n)), canvas_, emscripten_get_now(),
                 pending_);
}

void Html5Input::OnMouse(int type, const EmscriptenMouseEvent& e) {
  const double x = e.clientX - left_, y = e.clientY - top_;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Only the main button counts as the player coming back; other presses still go to the
      // tracker.
      if (e.button == 0) OnFocus(true);
      tracker_.MouseDown(x, y, e.button, canvas_, emscripten_get_now(), pending_);
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: tracker_.MouseMove(x, y, canvas_, pending_); break;
    case EMSCRIPTEN_EVENT_MOUSEUP: tracker_.MouseUp(x, y, e.button, canvas_, pending_); break;
    default: break;
  }
}

// Keys the game takes do nothing else on the page (no scrolling by arrows or Space).
bool Html5Input::OnKey(const EmscriptenKeyboardEvent& e, bool down) {
  if (e.ctrlKey || e.altKey || e.metaKey) return false;  // the browser's own shortcuts
  if (std::strcmp(e.key, "Escape") == 0 || e.keyCode == 27) {
    // Holding the key queues a single Back; its repeats and its release are taken without effect.
    if (down && !e.repeat) pending_.push_back({InputEvent::Back});
    return true;
  }
  // The code names the key's place on the keyboard, so the same places work under any layout.
  return keys_.Key(e.code, down, pending_);
}

// Each of these two changes its own reason to pause and passes the other on unchanged. A page
// hidden and blurred, then shown again, stays paused until focus or a press returns.
void Html5Input::OnFocus(bool focused) { SetPaused(hidden_, !focused); }
void Html5Input::OnVisibility(bool hidden) { SetPaused(hidden, blurred_); }

void Html5Input::SetPaused(bool hidden, bool blurred) {
  const bool was = paused();
  hidden_ = hidden;
  blurred_ = blurred;
  // A second reason to pause, or the loss of one of two, changes nothing for the game, so nobody
  // is told.
  if (paused() == was) return;
  pauseChanged_ = true;
  // A finger or a key that was down when the game went away must not keep
  // steering: its release may never reach us.
  if (paused()) {
    tracker_.Lost(pending_);
    keys_.ReleaseAll(pending_);
  }
  // Called last, so the listener already finds the new state and flag in place.
  if (onPause_) onPause_(paused());
}

}  // namespace sv::web
