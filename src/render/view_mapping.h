// Where the 9:16 play view sits in the drawable, and how world units and
// reference-canvas units map into drawable pixels (origin bottom left, y up).
#pragma once
#include "platform/math.h"

namespace sv::render {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the given width/height ratio centred in the
// drawable, on whole pixels so the bars are crisp; empty for an empty drawable.
PixelRect FitAspect(int drawableW, int drawableH, float aspect);

struct PointMapping {
  float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
  Vec2 Apply(Vec2 p) const { return {p.x * scaleX + offsetX, p.y * scaleY + offsetY}; }
  Vec2 ApplyVector(Vec2 v) const { return {v.x * scaleX, v.y * scaleY}; }
};

// The camera's centre at the view's centre, its orthographic half-height
// filling half of the view's height.
PointMapping WorldToPixels(PixelRect view, Vec2 camera, float orthoSize);
// The reference canvas (origin at its centre) stretched over the view.
PointMapping CanvasToPixels(PixelRect view, float canvasW, float canvasH);

}  // namespace sv::render
