// Touch 0, the back key, keys and pads. Backends queue pointer events between
// frames; at the start of each frame they become touch 0's phase for that
// frame, and the keys and sticks held and pressed since become the frame's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>

#include "platform/camera.h"
#include "platform/focus_internal.h"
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
  std::vector<FedInput> fed;  // since the last frame began, for the frame tap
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

// Keys and pads outlive a scene change: a key held through it is still held.
struct Keys {
  std::array<bool, kControlCount> held{}, pressedSince{};  // as fed
  Vec2 stick;                                               // as fed
  // This frame's view.
  std::array<bool, kControlCount> down{}, pressed{};
  Vec2 axis;
  int stickX = 0, stickY = 0;  // the stick as a d-pad for menus: -1, 0 or 1
  bool stickPressedX = false, stickPressedY = false;
  bool usingKeys = false;
  bool menuHolds = false;  // a menu takes the arrows this frame
};
Keys& K() {
  static Keys* k = new Keys();
  return *k;
}
bool Pressed(Control c) { return K().pressed[static_cast<int>(c)]; }
bool Down(Control c) { return K().down[static_cast<int>(c)]; }

// With a margin between pushing and letting go, a stick resting near the
// threshold does not step through a menu by itself.
constexpr float kStickPush = 0.5f, kStickRelease = 0.3f;
int StickStep(float v, int was) {
  if (v > kStickPush) return 1;
  if (v < -kStickPush) return -1;
  if (std::abs(v) < kStickRelease || (was > 0) != (v > 0)) return 0;
  return was;
}

void ControlsBeginFrame() {
  auto& k = K();
  bool any = false;
  for (int i = 0; i < kControlCount; ++i) {
    // A key pressed and let go between two frames still counts for one.
    k.down[i] = k.held[i] || k.pressedSince[i];
    k.pressed[i] = k.pressedSince[i];
    k.pressedSince[i] = false;
    any = any || k.pressed[i];
  }
  int x = StickStep(k.stick.x, k.stickX), y = StickStep(k.stick.y, k.stickY);
  k.stickPressedX = x != 0 && x != k.stickX;
  k.stickPressedY = y != 0 && y != k.stickY;
  k.stickX = x;
  k.stickY = y;
  if (any || !(k.stick == Vec2{})) k.usingKeys = true;
  Vec2 v{(Down(Control::Right) ? 1.f : 0.f) - (Down(Control::Left) ? 1.f : 0.f),
         (Down(Control::Up) ? 1.f : 0.f) - (Down(Control::Down) ? 1.f : 0.f)};
  v += k.stick;
  float len = v.Length();
  k.axis = len > 1 ? v * (1 / len) : v;
}
}  // namespace

void ControlsReset() { K() = Keys(); }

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

namespace {
void TouchBeginFrame() {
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
    K().usingKeys = false;
    M().hideTouch = M().on;
    s.touch = {TouchPhase::Began, e.pos};
    s.downPos = e.pos;
    // Moves that came in the same frame after the press wait for the next
    // frame: a drag is measured from where the finger went down, so a quick
    // flick between two frames keeps all of its travel.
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
}  // namespace

void InputBeginFrame() {
  TouchBeginFrame();
  ControlsBeginFrame();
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
void PointerDown(Vec2 px) { Feed({FedInput::Kind::TouchDown, 0, Screen::ToView(px)}); }
void PointerMove(Vec2 px) { Feed({FedInput::Kind::TouchMove, 0, Screen::ToView(px)}); }
void PointerUp(Vec2 px) { Feed({FedInput::Kind::TouchUp, 0, Screen::ToView(px)}); }
void PointerCancel() { Feed({FedInput::Kind::TouchCancel, 0, {}}); }
void BackKey() { Feed({FedInput::Kind::Back, 0, {}}); }

void Feed(const FedInput& e) {
  using Kind = FedInput::Kind;
  auto& s = I();
  if (e.kind == Kind::Back) {
    s.backQueued = true;
    s.fed.push_back({Kind::Back, 0, {}});
    return;
  }
  if (e.kind == Kind::ControlDown || e.kind == Kind::ControlUp) {
    auto i = static_cast<size_t>(e.control);
    if (i >= kControlCount) return;
    if (e.kind == Kind::ControlDown) {
      K().held[i] = true;
      K().pressedSince[i] = true;
    } else {
      K().held[i] = false;
    }
    s.fed.push_back({e.kind, 0, {}, e.control});
    return;
  }
  if (e.kind == Kind::Stick) {
    // Whatever a backend sends, the stick stays inside the unit circle.
    Vec2 axis = e.view;
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y)) axis = {};
    float len = axis.Length();
    if (len > 1) axis = axis * (1 / len);
    // No rounding may leave it longer than 1: what is kept here, fed again
    // (by a replay), is kept as it is.
    while (axis.Length() > 1) axis = axis * 0.99999994f;
    if (axis == K().stick) return;
    K().stick = axis;
    s.fed.push_back({Kind::Stick, 0, axis});
    return;
  }
  if (e.touch != 0) return;
  FedInput kept{e.kind, 0, e.view};
  if (e.kind == Kind::TouchCancel) {
    kept.view = {};
  } else if (!std::isfinite(e.view.x) || !std::isfinite(e.view.y)) {
    return;
  }
  Event::Kind k = e.kind == Kind::TouchDown   ? Event::Down
                  : e.kind == Kind::TouchMove ? Event::Move
                  : e.kind == Kind::TouchUp   ? Event::Up
                                              : Event::Cancel;
  s.queue.push_back({k, kept.view});
  s.fed.push_back(kept);
}

void SetFrameTap(FrameTap tap) { Tap() = std::move(tap); }

Vec2 MoveAxis() { return K().menuHolds || M().on ? Vec2{} : K().axis; }
bool usingKeys() { return K().usingKeys; }
void ControlDown(Control c) { Feed({FedInput::Kind::ControlDown, 0, {}, c}); }
void ControlUp(Control c) { Feed({FedInput::Kind::ControlUp, 0, {}, c}); }
Vec2 StickAfterDeadZone(Vec2 raw) {
  const float r = raw.Length();
  if (!(r > kStickDeadZone)) return {};
  const float t = std::min((r - kStickDeadZone) / (kStickFull - kStickDeadZone), 1.f);
  return raw * (t / r);
}
void SetStick(Vec2 axis) { Feed({FedInput::Kind::Stick, 0, axis}); }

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

UIRect* Pressable(GameObject& o) {
  if (!o.activeInHierarchy() || o.beingRemoved()) return nullptr;
  auto* rect = o.GetComponent<UIRect>();
  if (!rect || rect->world) return nullptr;
  auto* button = o.GetComponent<UIButton>();
  if (!(button && button->interactable) && !o.GetComponent<UIToggle>()) return nullptr;
  if (M().on && rect->layer < M().layer) return nullptr;  // under the modal layer
  return rect;
}

void Press(GameObject& control) {
  if (auto* button = control.GetComponent<UIButton>()) {
    button->onClick.Call();
    return;
  }
  auto* toggle = control.GetComponent<UIToggle>();
  if (!toggle) return;
  if (toggle->isOn && !toggle->group.empty()) return;  // already the chosen one of its group
  toggle->isOn = !toggle->group.empty() ? true : !toggle->isOn;
  if (!toggle->group.empty())
    for (GameObject* o : Engine::AllObjects())
      if (auto* t = o->GetComponent<UIToggle>(); t && t != toggle && t->group == toggle->group) t->isOn = false;
  if (toggle->isOn) toggle->onTurnedOn.Call();
}

// A tap (press and release on the same control) presses a button or a toggle.
// The topmost control under both points takes it; the touch still reaches
// the game as a raw touch. Then keys and pads: the menu's focus, and the
// controls pressed by shortcut keys.
void InputHandleUI() {
  auto& s = I();
  if (s.tapEnded) {
    Vec2 down = UI::ViewToCanvas(s.downPos), up = UI::ViewToCanvas(s.touch.position);
    GameObject* best = nullptr;
    int bestLayer = -1 << 30;
    for (GameObject* o : Engine::AllObjects()) {
      UIRect* rect = Pressable(*o);
      if (!rect || !rect->Contains(down) || !rect->Contains(up)) continue;
      if (rect->layer >= bestLayer) { bestLayer = rect->layer; best = o; }
    }
    if (best) Press(*best);
  }
  auto& k = K();
  MenuKeys menu;
  menu.up = Pressed(Control::Up) || (k.stickPressedY && k.stickY > 0);
  menu.down = Pressed(Control::Down) || (k.stickPressedY && k.stickY < 0);
  menu.left = Pressed(Control::Left) || (k.stickPressedX && k.stickX < 0);
  menu.right = Pressed(Control::Right) || (k.stickPressedX && k.stickX > 0);
  menu.confirm = Pressed(Control::Confirm);
  menu.primary = Pressed(Control::Bomb);
  menu.keys = k.usingKeys;
  const MenuStep step = FocusStep(menu);
  k.menuHolds = step.up;
  const bool bomb = Pressed(Control::Bomb) && !step.tookKeys, pause = Pressed(Control::Pause);
  if (bomb) PressShortcut("bomb");
  if (pause) PressShortcut("pause");
  if (bomb || pause) k.menuHolds = FocusSettle(k.usingKeys);
}

}  // namespace sv
