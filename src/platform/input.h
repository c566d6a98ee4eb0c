// Touch 0 and the back key, as the game reads them in a frame.
#pragma once
#include "platform/math.h"

namespace sv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin at the bottom left, y up
};

namespace Input {
int touchCount();
Touch GetTouch(int index);
bool GetButtonDown(const char* name);  // "Cancel": the back key this frame

// Fed by the backends (or tests) between frames, in screen pixels.
void PointerDown(Vec2 px);
void PointerMove(Vec2 px);
void PointerUp(Vec2 px);
void PointerCancel();
void BackKey();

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
