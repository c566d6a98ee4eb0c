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
  gWidth = std::max(1, w);
  gHeight = std::max(1, h);
}
Rect viewRect() {
  float w = static_cast<float>(gWidth), h = static_cast<float>(gHeight);
  if (w / h > kAspect) {
    float vw = h * kAspect;
    return {(w - vw) * 0.5f, 0, vw, h};
  }
  float vh = w / kAspect;
  return {0, (h - vh) * 0.5f, w, vh};
}
}  // namespace Screen

Camera* Camera::main() { return W().mainCamera.get(); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Screen::Rect r = Screen::viewRect();
  float nx = (screen.x - r.x) / r.w * 2 - 1;
  float ny = (screen.y - r.y) / r.h * 2 - 1;
  Vec3 cam = gameObject().position();
  return {cam.x + nx * orthographicSize * Screen::kAspect, cam.y + ny * orthographicSize, cam.z + screen.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Screen::Rect r = Screen::viewRect();
  Vec3 cam = gameObject().position();
  float nx = (world.x - cam.x) / (orthographicSize * Screen::kAspect);
  float ny = (world.y - cam.y) / orthographicSize;
  return {r.x + (nx + 1) * 0.5f * r.w, r.y + (ny + 1) * 0.5f * r.h};
}

}  // namespace sv
