/*
 * Fits the play view into the drawable and gives the scale and offset that take world or canvas
 * points there. Both mappings start from the fitted rectangle, so their offsets already include
 * the bars.
 */
#include "render/view_mapping.h"

#include <cmath>

namespace sv::render {

PixelRect FitAspect(int drawableW, int drawableH, float aspect) {
  if (drawableW <= 0 || drawableH <= 0 || aspect <= 0) return {};
  PixelRect r;
  // Too wide a drawable gets bars at the sides: 1920 x 1080 at 9:16 gives a view 608 wide starting
  // at x = 656.
  if (static_cast<float>(drawableW) > drawableH * aspect) {
    r.h = drawableH;
    r.w = static_cast<int>(std::lround(drawableH * aspect));
  } else {
    r.w = drawableW;
    r.h = static_cast<int>(std::lround(drawableW / aspect));
  }
  if (r.w > drawableW) r.w = drawableW;
  if (r.h > drawableH) r.h = drawableH;
  r.x = (drawableW - r.w) / 2;
  r.y = (drawableH - r.h) / 2;
  return r;
}

PointMapping WorldToPixels(PixelRect view, Vec2 camera, float orthoSize) {
  float k = orthoSize > 0 ? view.h / (2 * orthoSize) : 0;
  PointMapping m;
  m.scaleX = m.scaleY = k;
  m.offsetX = view.x + view.w * 0.5f - camera.x * k;
  m.offsetY = view.y + view.h * 0.5f - camera.y * k;
  return m;
}

PointMapping CanvasToPixels(PixelRect view, float canvasW, float canvasH) {
  PointMapping m;
  m.scaleX = view.w / canvasW;
  m.scaleY = view.h / canvasH;
  m.offsetX = view.x + view.w * 0.5f;
  m.offsetY = view.y + view.h * 0.5f;
  return m;
}

}  // namespace sv::render
