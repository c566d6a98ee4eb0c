// Touch 0 and the back key. Backends queue pointer events between frames; at
// the start of each frame they become touch 0's phase for that frame.
#include <cmath>
#include <cstring>
#include <deque>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sv {

namespace {
struct Event {
  enum Kind { Down, Move, Up, Cancel } kind;
  Vec2 pos;  // view units
};

struct InputState {
  std::deque<Event> queue;
  bool touching = false;
  bool endedLastFrame = false;  // touch 0 reported Ended/Canceled: gone next frame
  Touch touch;  // its position in view units
  int count = 0;
  bool backQueued = false, backThisFrame = false;
  Vec2 downPos;
  bool tapEnded = false;  // a touch ended this frame (UI taps)
  std::vector<InputEvent> fed;  // since the last frame began, for the frame tap
};

InputState& I() {
  static InputState* s = new InputState();
  return *s;
}

// Kept apart from the touch state: a scene change resets touches, but the
// card that set the layer survives it.
struct Modal {
  bool on = false;
  int layer = 0;
  bool hideTouch = false;  // the current touch belongs to the modal
};
Modal& M() {
  static Modal* m = new Modal();
  return *m;
}

bool TouchHidden() { return M().on || M().hideTouch; }

Input::FrameTap& Tap() {
  static Input::FrameTap* t = new Input::FrameTap();
  return *t;
}
}  // namespace

void InputReset() {
  auto& s = I();
  s = InputState();
  M().hideTouch = false;  // that touch is gone; the modal layer itself stays
}

void InputTapFrame(float unscaledDt) {
  auto& s = I();
  if (Tap()) Tap()(unscaledDt, s.fed);
  s.fed.clear();
}

void InputBeginFrame() {
  auto& s = I();
  s.backThisFrame = s.backQueued;
  s.backQueued = false;
  s.tapEnded = false;
  if (s.endedLastFrame) {
    s.endedLastFrame = false;
    s.count = 0;
  }
  if (!s.touching) {
    // Skip stray moves and ups until a press.
    while (!s.queue.empty() && s.queue.front().kind != Event::Down) s.queue.pop_front();
    if (s.queue.empty()) { s.count = 0; return; }
    Event e = s.queue.front();
    s.queue.pop_front();
    s.touching = true;
    s.count = 1;
    M().hideTouch = M().on;
    s.touch = {TouchPhase::Began, e.pos};
    s.downPos = e.pos;
    // Moves that came in the same frame right after the press belong to it.
    while (!s.queue.empty() && s.queue.front().kind == Event::Move) {
      s.touch.position = s.queue.front().pos;
      s.queue.pop_front();
    }
    return;
  }
  Vec2 before = s.touch.position;
  bool moved = false;
  while (!s.queue.empty() && s.queue.front().kind == Event::Move) {
    s.touch.position = s.queue.front().pos;
    s.queue.pop_front();
    moved = true;
  }
  if (!s.queue.empty() && (s.queue.front().kind == Event::Up || s.queue.front().kind == Event::Cancel)) {
    if (moved && !(s.touch.position == before)) {
      // Report the travel this frame, the release on the next.
      s.touch.phase = TouchPhase::Moved;
      return;
    }
    Event e = s.queue.front();
    s.queue.pop_front();
    s.touch.phase = e.kind == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    s.touch.position = e.kind == Event::Up ? e.pos : s.touch.position;
    s.touching = false;
    s.endedLastFrame = true;
    s.tapEnded = e.kind == Event::Up;
    return;
  }
  if (!s.queue.empty() && s.queue.front().kind == Event::Down) {
    // A new press while touching: the release was never seen (it happened
    // outside the window). The old touch is cancelled; the press begins next frame.
    if (moved && !(s.touch.position == before)) {
      s.touch.phase = TouchPhase::Moved;
      return;
    }
    s.touch.phase = TouchPhase::Canceled;
    s.touching = false;
    s.endedLastFrame = true;
    return;
  }
  s.touch.phase = (moved && !(s.touch.position == before)) ? TouchPhase::Moved : TouchPhase::Stationary;
}

namespace Input {
int touchCount() { return TouchHidden() ? 0 : I().count; }
Touch GetTouch(int index) {
  if (index != 0 || TouchHidden()) return Touch{};
  Touch t = I().touch;
  t.view = t.position;  // kept in view units
  t.position = Screen::FromView(t.view);
  return t;
}
bool GetButtonDown(const char* name) {
  return std::strcmp(name, "Cancel") == 0 && I().backThisFrame && !M().on;
}
void PointerDown(Vec2 px) { Feed({InputEvent::Kind::TouchDown, 0, Screen::ToView(px)}); }
void PointerMove(Vec2 px) { Feed({InputEvent::Kind::TouchMove, 0, Screen::ToView(px)}); }
void PointerUp(Vec2 px) { Feed({InputEvent::Kind::TouchUp, 0, Screen::ToView(px)}); }
void PointerCancel() { Feed({InputEvent::Kind::TouchCancel, 0, {}}); }
void BackKey() { Feed({InputEvent::Kind::Back, 0, {}}); }

void Feed(const InputEvent& e) {
  using K = InputEvent::Kind;
  auto& s = I();
  if (e.kind == K::Back) {
    s.backQueued = true;
    s.fed.push_back(e);
    return;
  }
  if (e.touch != 0) return;
  InputEvent kept = e;
  if (e.kind == K::TouchCancel) {
    kept.view = {};
  } else if (!std::isfinite(e.view.x) || !std::isfinite(e.view.y)) {
    return;
  }
  Event::Kind k = e.kind == K::TouchDown   ? Event::Down
                  : e.kind == K::TouchMove ? Event::Move
                  : e.kind == K::TouchUp   ? Event::Up
                                           : Event::Cancel;
  s.queue.push_back({k, kept.view});
  s.fed.push_back(kept);
}

void SetFrameTap(FrameTap tap) { Tap() = std::move(tap); }

void SetModalLayer(int layer) {
  auto& m = M();
  if (!m.on && I().count > 0) m.hideTouch = true;
  m.on = true;
  m.layer = layer;
}
void ClearModal() { M().on = false; }
bool modal() { return M().on; }
bool ModalBackKey() { return M().on && I().backThisFrame; }
}  // namespace Input

// A tap (press and release on the same control) presses a button or a toggle.
// The topmost control under both points takes it; the touch still reaches
// the game as a raw touch.
void InputHandleUI() {
  auto& s = I();
  if (!s.tapEnded) return;
  Vec2 down = UI::ViewToCanvas(s.downPos), up = UI::ViewToCanvas(s.touch.position);
  GameObject* best = nullptr;
  int bestLayer = -1 << 30;
  for (GameObject* o : Engine::AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    auto* rect = o->GetComponent<UIRect>();
    if (!rect || rect->world) continue;
    auto* button = o->GetComponent<UIButton>();
    auto* toggle = o->GetComponent<UIToggle>();
    if (!(button && button->interactable) && !toggle) continue;
    if (M().on && rect->layer < M().layer) continue;  // under the modal layer
    if (!rect->Contains(down) || !rect->Contains(up)) continue;
    if (rect->layer >= bestLayer) { bestLayer = rect->layer; best = o; }
  }
  if (!best) return;
  if (auto* button = best->GetComponent<UIButton>()) {
    button->onClick.Call();
    return;
  }
  auto* toggle = best->GetComponent<UIToggle>();
  if (toggle->isOn && !toggle->group.empty()) return;  // already the chosen one of its group
  toggle->isOn = !toggle->group.empty() ? true : !toggle->isOn;
  if (!toggle->group.empty())
    for (GameObject* o : Engine::AllObjects())
      if (auto* t = o->GetComponent<UIToggle>(); t && t != toggle && t->group == toggle->group) t->isOn = false;
  if (toggle->isOn) toggle->onTurnedOn.Call();
}

}  // namespace sv
