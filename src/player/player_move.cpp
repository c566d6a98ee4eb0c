// Steering: the ship moves by the finger's travel, never to the finger, and
// stays inside the play-field box. Keys and pads add a steady speed on top.
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/time.h"
#include "player/player.h"

void Player::MoveMobile() {
  if (isStageFinish || sv::Input::touchCount() == 0) return;
  moveDir = {};
  sv::Touch touch = sv::Input::GetTouch(0);  // further fingers never steer
  if (touch.phase == sv::TouchPhase::Began) {
    inputFirstPosition = GetInputPosition(touch.view);
    return;
  }
  if (touch.phase != sv::TouchPhase::Moved) return;
  inputPosition = GetInputPosition(touch.view);
  moveDir = inputPosition - inputFirstPosition;
  // Measured finger to finger: travel past an edge is lost, not owed back.
  inputFirstPosition = inputPosition;
  sv::Vec3 to = gameObject().position() + moveDir;
  gameObject().SetPosition(CheckPlayerBoundary(to.x, to.y));
}

// Keys and sticks steer at a steady speed through the same box as the drag,
// in scaled time, so a paused game holds the ship still.
void Player::MoveByAxis() {
  if (isStageFinish) return;
  sv::Vec2 axis = sv::Input::MoveAxis();
  if (axis == sv::Vec2{}) return;
  sv::Vec3 to = gameObject().position() + sv::Vec3(axis * (axisSpeed * sv::Time::deltaTime()));
  gameObject().SetPosition(CheckPlayerBoundary(to.x, to.y));
}

// A touch lies on the plane z = 0 in front of the camera. It is read in the
// view's own units, so the same drag steers the same in any window.
sv::Vec3 Player::GetInputPosition(sv::Vec2 view) const {
  sv::Camera* cam = sv::Camera::main();
  if (!cam) return view;
  return cam->ViewToWorldPoint(view);
}

// Deliberately lopsided: the right margin is 0.1 wider than the left, and the
// ship may reach 0.7 past the box at the top and the bottom.
sv::Vec3 Player::CheckPlayerBoundary(float x, float y) const {
  float left = min.x + chrSize.x, right = max.x - chrSize.x - 0.1f;
  float bottom = min.y + chrSize.y - 0.7f, top = max.y - chrSize.y + 0.7f;
  if (x < left)
    x = left;
  else if (x > right)
    x = right;
  if (y < bottom)
    y = bottom;
  else if (y > top)
    y = top;
  return {x, y, 0};
}
