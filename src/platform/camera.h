// The orthographic 2D camera and the screen it shows.
#pragma once
#include "platform/object.h"

namespace sv {

class Camera : public Component {
 public:
  float orthographicSize = 6;  // half of the visible height, world units
  static Camera* main();
  // Screen pixels (origin bottom left; z = distance in front of the camera)
  // to world units.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // A place in the view (Touch::view units) on the plane z = 0.
  Vec3 ViewToWorldPoint(Vec2 view) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
};

namespace Screen {
int width();   // pixels of the whole window/canvas
int height();
void SetSize(int w, int h);
// The 9:16 view inside the window (letterboxed), in pixels, origin bottom left.
struct Rect { float x, y, w, h; };
Rect viewRect();
// Pixels to the view's own units (-1..1 across and up it, see Touch::view) and back.
Vec2 ToView(Vec2 px);
Vec2 FromView(Vec2 view);
constexpr float kAspect = 9.0f / 16.0f;
}  // namespace Screen

}  // namespace sv
