// Touch 0, the back key, and keys and game pads, as the game reads them in a
// frame. Everything a backend feeds between frames is taken in once, at the
// start of the next frame, so the same input always makes the same game.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"

namespace sv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Keys and game-pad buttons by what they do; each backend maps its own keys
// and buttons onto these. Bomb presses the control marked with the "bomb"
// shortcut, or the focused control while a menu is up; Confirm presses the
// focused control; Pause presses the control marked "pause".
enum class Control { Left, Right, Up, Down, Bomb, Confirm, Pause };
constexpr int kControlCount = 7;

struct Touch {
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin at the bottom left, y up
  // The same place in the play field's 9:16 view: -1..1 from its left to its
  // right edge and from its bottom to its top, whatever the window's size.
  // The game reads this one, so a recorded game plays the same in any window.
  Vec2 view;
};

// What a backend (or a replay) hands the input layer between frames. Touch
// positions are in view units (Touch::view). A replay is a list of these by
// frame, so a new kind of input is a new kind here.
struct FedInput {
  enum class Kind : uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, Back, ControlDown, ControlUp, Stick };
  Kind kind = Kind::TouchDown;
  int touch = 0;  // which finger: only touch 0 is taken
  Vec2 view;      // touches but a cancel; the stick: its axis (-1..1 each way, y up)
  Control control = Control::Left;  // ControlDown, ControlUp
  bool operator==(const FedInput&) const = default;
};

namespace Input {
int touchCount();
Touch GetTouch(int index);
bool GetButtonDown(const char* name);  // "Cancel": the back key this frame

// Fed by the backends (or tests) between frames, in screen pixels at the
// screen's size now.
void PointerDown(Vec2 px);
void PointerMove(Vec2 px);
void PointerUp(Vec2 px);
void PointerCancel();
void BackKey();
// The same by event (a replay feeds these), for keys and pads too. A touch
// other than touch 0, a position that is not a finite number and a control
// that is none of ours are dropped; a stick is kept inside the unit circle,
// and one that did not move is not fed again.
void Feed(const FedInput& e);

// Sees, as each engine frame begins, the frame's time as the backend gave it
// and every event fed since the last frame began (the recorder of a replay).
// Null: nobody looks.
using FrameTap = std::function<void(float unscaledDt, const std::vector<FedInput>& fed)>;
void SetFrameTap(FrameTap tap);

// Steering by keys and pads this frame: x right, y up, never longer than 1
// (a diagonal is no faster than straight). Zero while a menu takes the
// arrows or a modal layer covers the game.
Vec2 MoveAxis();
// The player's last input came from keys or a pad (menus then show the
// focus frame), not from a touch or the mouse.
bool usingKeys();

// Fed by the backends (or tests) between frames. A control held by two keys
// at once is for the backend to merge: down once, up once.
void ControlDown(Control c);
void ControlUp(Control c);
// The pads' sticks together, after their dead zone: -1..1 each way, y up.
void SetStick(Vec2 axis);
// One stick's reading (-1..1 each way) after the dead zone, for the backends:
// nothing while it rests inside the zone, then rising from 0 at its edge to 1
// at full tilt, so there is no jump as the stick leaves it.
Vec2 StickAfterDeadZone(Vec2 raw);
constexpr float kStickDeadZone = 0.24f;  // of full tilt; pads at rest read up to about a fifth
constexpr float kStickFull = 0.95f;      // worn sticks seldom reach 1

// Something drawn over the whole game (an advert card) takes every tap: while
// a modal layer is set, only controls on that UI layer or above are pressed,
// and the game sees no touch and no back key. A touch that was down when the
// layer was set, or began under it, stays hidden from the game until it ends.
void SetModalLayer(int layer);
void ClearModal();
bool modal();
// The back key this frame, for whoever set the modal layer.
bool ModalBackKey();
}  // namespace Input

}  // namespace sv
