/*
 * Turns each SDL event into zero or more DesktopActions appended to a list, keeping enough state
 * to drop repeats and to undo what is held. Keys, pad buttons and hat directions go through Hold,
 * which counts who holds each control; stick readings are stored per device and sent as one sum by
 * SendStick. SetState merges the three window flags into single Pause and Resume actions, and
 * releases everything before a Pause. ForGame and ToEngine then pass on the actions the game
 * itself takes.
 */
#include "backends/desktop/event_translator.h"

#include <algorithm>

namespace sv::desktop {

namespace {
constexpr Sint32 kKeyboard = -1;  // no pad has this instance id

// Keys by their place on the keyboard (scancodes), not by the letter printed on them.
bool KeyControl(SDL_Scancode key, Control& c) {
  switch (key) {
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: c = Control::Left; return true;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: c = Control::Right; return true;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_W: c = Control::Up; return true;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: c = Control::Down; return true;
    case SDL_SCANCODE_SPACE: case SDL_SCANCODE_X: c = Control::Bomb; return true;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: c = Control::Confirm; return true;
    case SDL_SCANCODE_P: c = Control::Pause; return true;
    default: return false;
  }
}

bool PadControl(Uint8 button, Control& c) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: c = Control::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: c = Control::Right; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: c = Control::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: c = Control::Down; return true;
    case SDL_CONTROLLER_BUTTON_A: c = Control::Bomb; return true;
    case SDL_CONTROLLER_BUTTON_START: c = Control::Pause; return true;
    default: return false;
  }
}

// A plain joystick's first two buttons: the usual places of A and B.
constexpr Uint8 kJoyBomb = 0, kJoyBack = 1;
constexpr int kHatCode = 1000;  // hat directions as codes of their own, apart from buttons

// SDL's axis runs from -32768 to 32767, so the lowest reading divides to just under -1 and the
// clamp brings it back.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.f, -1.f, 1.f); }
}  // namespace

// SDL finds only controllers that are open by instance id, so until a pad is opened its joystick
// events are handled as a plain joystick's.
EventTranslator::EventTranslator()
    : isPad_([](SDL_JoystickID id) { return SDL_GameControllerFromInstanceID(id) != nullptr; }) {}

void EventTranslator::Translate(const SDL_Event& e, int w, int h, std::vector<DesktopAction>& out) {
  Control c = Control::Left;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.push_back({DesktopAction::Quit});
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;  // held is held: the engine counts frames, not repeats
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        out.push_back({DesktopAction::Back});
      else if (e.key.keysym.sym == SDLK_F11)
        out.push_back({DesktopAction::ToggleFullscreen});
      else if (KeyControl(e.key.keysym.scancode, c))
        Hold(kKeyboard, e.key.keysym.scancode, c, true, out);
      break;
    case SDL_KEYUP:
      if (KeyControl(e.key.keysym.scancode, c)) Hold(kKeyboard, e.key.keysym.scancode, c, false, out);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (PadControl(e.cbutton.button, c)) Hold(e.cbutton.which, e.cbutton.button, c, down, out);
      else if (down && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) out.push_back({DesktopAction::Back});
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        PadStick(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, e.caxis.value, out);
      break;
    case SDL_JOYAXISMOTION:
      if (!isPad_(e.jaxis.which) && e.jaxis.axis < 2) PadStick(e.jaxis.which, e.jaxis.axis, e.jaxis.value, out);
      break;
    case SDL_JOYHATMOTION:
      if (!isPad_(e.jhat.which) && e.jhat.hat == 0) Hat(e.jhat.which, e.jhat.value, out);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      // A device opened as a game controller sends joystick events beside its controller events;
      // handling both would act twice on one press.
      if (isPad_(e.jbutton.which)) break;
      if (e.jbutton.button == kJoyBomb)
        Hold(e.jbutton.which, kJoyBomb, Control::Bomb, e.type == SDL_JOYBUTTONDOWN, out);
      else if (e.jbutton.button == kJoyBack && e.type == SDL_JOYBUTTONDOWN)
        out.push_back({DesktopAction::Back});
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      // One pad can report both removals. The second finds nothing left in held_ or sticks_, so it
      // adds no action.
      PadGone(e.type == SDL_JOYDEVICEREMOVED ? e.jdevice.which : e.cdevice.which, out);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(e.tfinger, e.type, w, h, out);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: SetState(focused_, false, out); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetState(focused_, true, out); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetState(minimized_, true, out); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetState(minimized_, false, out); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (paused()) out.push_back({DesktopAction::Redraw});
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: SetState(background_, true, out); break;
    case SDL_APP_DIDENTERFOREGROUND: SetState(background_, false, out); break;
    default: break;
  }
}

void EventTranslator::Finger(const SDL_TouchFingerEvent& f, Uint32 type, int w, int h,
                             std::vector<DesktopAction>& out) {
  // On a 540 by 960 drawable a finger at (0.5, 0.25) becomes (270, 720), since 1 - 0.25 is 0.75 of
  // the height.
  const Vec2 px{f.x * w, (1.0f - f.y) * h};
  // After a pause has cleared touching_, a finger still on the glass no longer matches, so its
  // moves and its lift are ignored until a new press.
  const bool ours = touching_ && f.touchId == touchId_ && f.fingerId == fingerId_;
  if (type == SDL_FINGERDOWN) {
    if (touching_) return;  // a second finger does not steal touch 0
    touching_ = true;
    touchId_ = f.touchId;
    fingerId_ = f.fingerId;
    out.push_back({DesktopAction::PointerDown, px});
  } else if (ours && type == SDL_FINGERMOTION) {
    out.push_back({DesktopAction::PointerMove, px});
  } else if (ours && type == SDL_FINGERUP) {
    touching_ = false;
    out.push_back({DesktopAction::PointerUp, px});
  }
}

// held_ maps each (device, code) to its control, and a control is down while at least one entry
// names it. With the left arrow and A both held, letting go of A sends nothing; letting go of the
// arrow then sends ControlUp.
void EventTranslator::Hold(Sint32 device, int code, Control c, bool down, std::vector<DesktopAction>& out) {
  auto holds = [this](Control what) {
    return std::any_of(held_.begin(), held_.end(), [what](const auto& h) { return h.second == what; });
  };
  const auto key = std::pair{device, code};
  if (down) {
    if (held_.count(key)) return;
    // Asked before the entry is added, since afterwards the answer would be yes for every press
    // and ControlDown would never go out.
    const bool was = holds(c);
    held_[key] = c;
    if (!was) out.push_back({DesktopAction::ControlDown, {}, c});
    return;
  }
  auto it = held_.find(key);
  if (it == held_.end()) return;  // let go of something pressed before we looked
  held_.erase(it);
  if (!holds(c)) out.push_back({DesktopAction::ControlUp, {}, c});
}

void EventTranslator::PadStick(SDL_JoystickID pad, int axis, Sint16 value, std::vector<DesktopAction>& out) {
  Vec2& s = sticks_[pad];
  if (axis == 0) s.x = AxisValue(value);
  else s.y = -AxisValue(value);  // SDL counts down, the game up
  SendStick(out);
}

// A hat event gives the whole state, so each direction is passed on as held or not, and Hold drops
// what has not changed. Up and right together is 3: codes 1001 and 1002 are held, 1004 and 1008
// let go.
void EventTranslator::Hat(SDL_JoystickID pad, Uint8 value, std::vector<DesktopAction>& out) {
  for (auto [bit, c] : {std::pair{SDL_HAT_UP, Control::Up}, std::pair{SDL_HAT_RIGHT, Control::Right},
                        std::pair{SDL_HAT_DOWN, Control::Down}, std::pair{SDL_HAT_LEFT, Control::Left}})
    Hold(pad, kHatCode + bit, c, (value & bit) != 0, out);
}

void EventTranslator::PadGone(SDL_JoystickID pad, std::vector<DesktopAction>& out) {
  // Gathered first because Hold erases from held_, which would break a loop running over it.
  std::vector<std::pair<std::pair<Sint32, int>, Control>> mine;
  for (const auto& h : held_)
    if (h.first.first == pad) mine.push_back(h);
  for (const auto& [key, c] : mine) Hold(key.first, key.second, c, false, out);
  sticks_.erase(pad);
  SendStick(out);
}

// Loops over a copy, as Hold changes held_ on the way. Emptying sticks_ makes the sum zero, so a
// Stick action goes out only if the last one sent was not centred.
void EventTranslator::ReleaseAll(std::vector<DesktopAction>& out) {
  auto all = held_;
  for (const auto& [key, c] : all) Hold(key.first, key.second, c, false, out);
  sticks_.clear();
  SendStick(out);
}

void EventTranslator::SendStick(std::vector<DesktopAction>& out) {
  Vec2 sum;
  for (const auto& [pad, raw] : sticks_) sum += Input::StickAfterDeadZone(raw);
  // Two pads pushed fully right add up to (2, 0), which is scaled back to (1, 0); shorter sums are
  // left as they are.
  if (float len = sum.Length(); len > 1) sum = sum * (1 / len);
  if (sum == sent_) return;
  sent_ = sum;
  out.push_back({DesktopAction::Stick, sum});
}

// The flag is one of those paused() reads, so the old state is taken before it is set. Losing
// focus and then being minimised gives one Pause; Resume waits until no flag asks for a pause any
// more.
void EventTranslator::SetState(bool& flag, bool value, std::vector<DesktopAction>& out) {
  const bool wasPaused = paused();
  flag = value;
  if (paused() == wasPaused) return;
  if (paused()) {
    // A finger, key or stick that was down when the game went away must not
    // keep steering: its release may never reach us.
    if (touching_) out.push_back({DesktopAction::PointerCancel});
    touching_ = false;
    ReleaseAll(out);
    out.push_back({DesktopAction::Pause});
  } else {
    out.push_back({DesktopAction::Resume});
  }
}

// Kinds are matched by name because the two enums number them differently: ControlDown is 5 in
// InputEvent but 10 in DesktopAction.
std::optional<InputEvent> ForGame(const DesktopAction& a) {
  using A = DesktopAction;
  using E = InputEvent;
  switch (a.kind) {
    case A::PointerDown: return E{E::PointerDown, a.px};
    case A::PointerMove: return E{E::PointerMove, a.px};
    case A::PointerUp: return E{E::PointerUp, a.px};
    case A::PointerCancel: return E{E::PointerCancel};
    case A::Back: return E{E::Back};
    case A::ControlDown: return E{E::ControlDown, {}, a.control};
    case A::ControlUp: return E{E::ControlUp, {}, a.control};
    case A::Stick: return E{E::Stick, a.px};
    default: return std::nullopt;
  }
}

bool ToEngine(const DesktopAction& a) {
  std::optional<InputEvent> e = ForGame(a);
  if (e) FeedInput(*e);
  return e.has_value();
}

}  // namespace sv::desktop
