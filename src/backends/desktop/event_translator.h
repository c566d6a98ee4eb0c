// What SDL's events mean for the game. One stream steers: finger events,
// which SDL also makes from mouse drags (SDL_HINT_MOUSE_TOUCH_EVENTS), so a
// drag is never counted twice; mouse events themselves are ignored. The first
// finger down is touch 0 until it lifts. Losing focus, being minimised or
// sent to the background pauses the game; coming back resumes it. While
// paused the picture stands still: it is drawn again (Redraw) only when the
// window is uncovered or changes size.
//
// Keys and pads become the engine's controls: arrows or WASD steer (by
// position on the keyboard, so other layouts get the same keys), Space or X
// bombs, Enter confirms, P pauses, Esc is the back key. A game pad's d-pad
// and left stick steer, A bombs (or presses the focused button in a menu),
// B is the back key, Start pauses; a pad SDL has no layout for still has its
// hat, first stick and first two buttons. Each pad's stick gets the engine's
// dead zone (Input::StickAfterDeadZone) before the pads are added up. A
// control held by several keys or pads goes down with the first and up with
// the last.
#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "backends/common/game_frame.h"
#include "platform/input.h"
#include "platform/math.h"

namespace sv::desktop {

struct DesktopAction {
  enum Kind {
    PointerDown, PointerMove, PointerUp, PointerCancel,
    Back, ToggleFullscreen, Pause, Resume, Redraw, Quit,
    ControlDown, ControlUp, Stick
  } kind;
  Vec2 px{};  // pointer actions: drawable pixels, origin bottom left, y up; Stick: the sticks, -1..1, y up
  Control control = Control::Left;  // ControlDown, ControlUp
  bool operator==(const DesktopAction&) const = default;
};

class EventTranslator {
 public:
  EventTranslator();
  // Appends the actions one event stands for. Finger coordinates (0..1 of
  // the window, y down) are mapped onto the drawable's pixels.
  void Translate(const SDL_Event& e, int drawableW, int drawableH, std::vector<DesktopAction>& out);
  bool paused() const { return !focused_ || minimized_ || background_; }
  bool touching() const { return touching_; }
  // Which joysticks are opened as game pads with a layout (their joystick
  // events are then left to the pad's own). SDL's own list by default.
  void SetIsGamePad(std::function<bool(SDL_JoystickID)> isPad) { isPad_ = std::move(isPad); }

 private:
  void Finger(const SDL_TouchFingerEvent& f, Uint32 type, int w, int h, std::vector<DesktopAction>& out);
  void SetState(bool& flag, bool value, std::vector<DesktopAction>& out);
  // A key or pad button (`device` -1 for the keyboard) holding a control or letting go.
  void Hold(Sint32 device, int code, Control c, bool down, std::vector<DesktopAction>& out);
  void PadStick(SDL_JoystickID pad, int axis, Sint16 value, std::vector<DesktopAction>& out);
  void Hat(SDL_JoystickID pad, Uint8 value, std::vector<DesktopAction>& out);
  void PadGone(SDL_JoystickID pad, std::vector<DesktopAction>& out);
  void ReleaseAll(std::vector<DesktopAction>& out);
  void SendStick(std::vector<DesktopAction>& out);

  bool touching_ = false;
  SDL_TouchID touchId_ = 0;
  SDL_FingerID fingerId_ = 0;
  bool focused_ = true, minimized_ = false, background_ = false;
  // What holds each control down: (device, code) pairs.
  std::map<std::pair<Sint32, int>, Control> held_;
  std::map<SDL_JoystickID, Vec2> sticks_;  // raw readings, -1..1, y up
  Vec2 sent_;                              // the sticks as last sent
  std::function<bool(SDL_JoystickID)> isPad_;
};

// The game's part of an action, as the frame every backend runs takes it;
// nothing for the window's own actions (full screen, pause, quit).
std::optional<InputEvent> ForGame(const DesktopAction& a);
// Hands an action for the game to the engine's input; false for the
// window's own actions, which it leaves alone.
bool ToEngine(const DesktopAction& a);

}  // namespace sv::desktop
