// The window's size, the letterboxed 9:16 view and the orthographic camera.
#include "platform/camera.h"

#include <algorithm>

#include "platform/world_internal.h"

namespace sv {

namespace {
int gWidth = 540, gHeight = 960;
}

namespace Screen {
int width() { return gWidth; }
int height() { return gHeight; }
void SetSize(int w, int h) {
  // At least one pixel each way, since viewRect and ToView divide by these sizes.
  gWidth = std::max(1, w);
  gHeight = std::max(1, h);
}
// The side with room to spare gets equal bars. A window of 1920 by 1080 is wider than 9:16, so the
// view is 607.5 wide and starts at x = 656.25; one of 540 by 960 fits exactly and has no bars.
Rect viewRect() {
  float w = static_cast<float>(gWidth), h = static_cast<float>(gHeight);
  if (w / h > kAspect) {
    float vw = h * kAspect;
    return {(w - vw) * 0.5f, 0, vw, h};
  }
  float vh = w / kAspect;
  return {0, (h - vh) * 0.5f, w, vh};
}
Vec2 ToView(Vec2 px) {
  Rect r = viewRect();
  return {(px.x - r.x) / r.w * 2 - 1, (px.y - r.y) / r.h * 2 - 1};
}
Vec2 FromView(Vec2 view) {
  Rect r = viewRect();
  return {r.x + (view.x + 1) * 0.5f * r.w, r.y + (view.y + 1) * 0.5f * r.h};
}
}  // namespace Screen

Camera* Camera::main() { return W().mainCamera.get(); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 n = Screen::ToView(screen.xy());
  Vec3 cam = gameObject().position();
  return {cam.x + n.x * orthographicSize * Screen::kAspect, cam.y + n.y * orthographicSize, cam.z + screen.z};
}

Vec3 Camera::ViewToWorldPoint(Vec2 view) const {
  Vec3 cam = gameObject().position();
  return {cam.x + view.x * orthographicSize * Screen::kAspect, cam.y + view.y * orthographicSize, 0};
}

// Undoes ScreenToWorldPoint for x and y, so orthographicSize must not be 0. With size 6 and the
// camera at the origin, the world point (3.375, 6) gives nx = ny = 1, the view's top right corner.
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Screen::Rect r = Screen::viewRect();
  Vec3 cam = gameObject().position();
  float nx = (world.x - cam.x) / (orthographicSize * Screen::kAspect);
  float ny = (world.y - cam.y) / orthographicSize;
  return {r.x + (nx + 1) * 0.5f * r.w, r.y + (ny + 1) * 0.5f * r.h};
}

}  // namespace sv
