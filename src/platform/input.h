// Touch 0 and the back key, as the game reads them in a frame.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"

namespace sv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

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
struct InputEvent {
  enum class Kind : uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, Back };
  Kind kind = Kind::TouchDown;
  int touch = 0;  // which finger: only touch 0 is taken
  Vec2 view;      // touches but a cancel
  bool operator==(const InputEvent&) const = default;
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
// The same by event (a replay feeds these). A touch other than touch 0 and a
// position that is not a finite number are dropped.
void Feed(const InputEvent& e);

// Sees, as each engine frame begins, the frame's time as the backend gave it
// and every event fed since the last frame began (the recorder of a replay).
// Null: nobody looks.
using FrameTap = std::function<void(float unscaledDt, const std::vector<InputEvent>& fed)>;
void SetFrameTap(FrameTap tap);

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
