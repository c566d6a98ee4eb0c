#include "render/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include "platform/ui.h"

namespace sv::render {
namespace {

const AtlasRegion* RegionOf(const Atlas& atlas, SpriteId id) {
  if (id < 0 || static_cast<size_t>(id) >= atlas.regions.size()) return nullptr;
  const AtlasRegion& r = atlas.regions[static_cast<size_t>(id)];
  return r.valid() ? &r : nullptr;
}

// An axis-aligned box in pixels; canvas UI is snapped to whole pixels so
// pixel-art edges stay sharp.
std::array<Vec2, 4> Box(Vec2 min, Vec2 max, const PointMapping& m, bool snap) {
  Vec2 a = m.Apply(min), b = m.Apply(max);
  if (snap) {
    a = {std::round(a.x), std::round(a.y)};
    b = {std::round(b.x), std::round(b.y)};
  }
  return {Vec2{a.x, a.y}, Vec2{b.x, a.y}, Vec2{b.x, b.y}, Vec2{a.x, b.y}};
}

}  // namespace

void FrameBuilder::Build(const DrawList& list, const Atlas& atlas, const PixelFont& font,
                         PixelRect view, QuadBatch& out) {
  out.Clear();
  if (view.w <= 0 || view.h <= 0) return;
  view_ = view;
  opaqueRun_ = shortcuts;
  const PointMapping world = WorldToPixels(view, list.cameraPos.xy(), list.orthoSize);
  const PointMapping canvas = CanvasToPixels(view, kCanvasWidth, kCanvasHeight);

  // The list comes sorted; keep drawing correct if a producer ever forgets.
  auto spriteBefore = [](const DrawSprite& a, const DrawSprite& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  };
  if (std::is_sorted(list.sprites.begin(), list.sprites.end(), spriteBefore)) {
    for (const DrawSprite& s : list.sprites) AddSprite(s, atlas, world, out);
  } else {
    order_.resize(list.sprites.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      return spriteBefore(list.sprites[static_cast<size_t>(a)], list.sprites[static_cast<size_t>(b)]);
    });
    for (int i : order_) AddSprite(list.sprites[static_cast<size_t>(i)], atlas, world, out);
  }

  // UI: world-space elements under the canvas, each group by layer, tree order within.
  order_.resize(list.ui.size());
  std::iota(order_.begin(), order_.end(), 0);
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    const DrawUI& x = list.ui[static_cast<size_t>(a)];
    const DrawUI& y = list.ui[static_cast<size_t>(b)];
    if (x.world != y.world) return x.world;
    return x.layer < y.layer;
  });
  for (int i : order_) {
    const DrawUI& e = list.ui[static_cast<size_t>(i)];
    const PointMapping& m = e.world ? world : canvas;
    if (e.kind == DrawUI::Text)
      AddText(e, atlas, font, m, !e.world, out);
    else
      AddImage(e, atlas, m, !e.world, out);
  }
}

void FrameBuilder::AddSprite(const DrawSprite& s, const Atlas& atlas, const PointMapping& world,
                             QuadBatch& out) {
  const AtlasRegion* full = RegionOf(atlas, s.sprite);
  if (!full || s.color.a <= 0) return;
  // Only the part of the picture that is not wholly transparent: the same
  // texels land on the same pixels, and the rest would have changed none.
  const AtlasRegion& r = *full;
  float left = 0, right = 1, top = 0, bottom = 1;  // of the picture, from its top left
  std::array<float, 4> uv{r.u0, r.v0, r.u1, r.v1};
  if (shortcuts && r.trimmed) {
    left = r.trimLeft;
    right = r.trimRight;
    top = r.trimTop;
    bottom = r.trimBottom;
    uv = {r.tu0, r.tv0, r.tu1, r.tv1};
  }
  const float w = r.w / r.ppu * s.scale.x, h = r.h / r.ppu * s.scale.y;
  const float x0 = w * (left - 0.5f), x1 = w * (right - 0.5f);
  const float y0 = h * (0.5f - bottom), y1 = h * (0.5f - top);
  const bool turned = s.angle != 0;  // most sprites are not: no sine to take
  const float c = turned ? std::cos(s.angle * kDegToRad) : 1, sn = turned ? std::sin(s.angle * kDegToRad) : 0;
  const Vec2 centre = world.Apply(s.position.xy());
  const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  std::array<Vec2, 4> corners;
  for (int i = 0; i < 4; ++i) {
    Vec2 rotated{local[i].x * c - local[i].y * sn, local[i].x * sn + local[i].y * c};
    corners[static_cast<size_t>(i)] = centre + world.ApplyVector(rotated);
  }
  Emit(corners, r, uv, PackColor(s.color), out);
}

void FrameBuilder::AddImage(const DrawUI& e, const Atlas& atlas, const PointMapping& m, bool snap,
                            QuadBatch& out) {
  float fill = std::clamp(e.fill, 0.0f, 1.0f);
  if (fill <= 0 || e.color.a <= 0) return;
  const AtlasRegion* found = e.sprite == kNoSprite ? &atlas.white : RegionOf(atlas, e.sprite);
  if (!found || !found->valid()) return;
  AtlasRegion r = *found;
  r.u1 = r.u0 + (r.u1 - r.u0) * fill;  // the picture is cut, not squeezed
  Vec2 min = e.center - e.size * 0.5f;
  Vec2 max{min.x + e.size.x * fill, min.y + e.size.y};
  Emit(Box(min, max, m, snap), r, PackColor(e.color), out);
}

void FrameBuilder::AddText(const DrawUI& e, const Atlas& atlas, const PixelFont& font,
                           const PointMapping& m, bool snap, QuadBatch& out) {
  if (!e.text || e.color.a <= 0) return;
  glyphs_.clear();
  LayoutText(font, *e.text, e.center, e.size, e.fontSize, static_cast<TextAlign>(std::clamp(e.align, 0, 2)),
             glyphs_);
  const uint32_t rgba = PackColor(e.color);
  for (const GlyphQuad& g : glyphs_)
    if (const AtlasRegion* r = RegionOf(atlas, g.sprite)) Emit(Box(g.min, g.max, m, snap), *r, rgba, out);
}

void FrameBuilder::Emit(const std::array<Vec2, 4>& c, const AtlasRegion& r, const std::array<float, 4>& uv,
                        uint32_t rgba, QuadBatch& out) {
  const float minx = std::min(std::min(c[0].x, c[1].x), std::min(c[2].x, c[3].x));
  const float maxx = std::max(std::max(c[0].x, c[1].x), std::max(c[2].x, c[3].x));
  const float miny = std::min(std::min(c[0].y, c[1].y), std::min(c[2].y, c[3].y));
  const float maxy = std::max(std::max(c[0].y, c[1].y), std::max(c[2].y, c[3].y));
  // Wholly outside the view: the scissor would show none of it.
  if (shortcuts && (maxx <= view_.x || minx >= view_.x + view_.w || maxy <= view_.y || miny >= view_.y + view_.h)) return;
  // An opaque picture untinted, blended, gives its texels themselves, so the
  // leading such quads look the same drawn plain; after the first other one,
  // all stay in its (blended) call.
  opaqueRun_ = opaqueRun_ && r.opaque && rgba == 0xffffffffu;
  out.Add(c, r.page, uv, rgba, opaqueRun_, shortcuts && (rgba & 0xffffffu) == 0xffffffu);
}

}  // namespace sv::render
