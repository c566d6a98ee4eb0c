// Turns what the engine wants drawn this frame into batched quads in drawable
// pixels: the world's sprites by layer then order, then the UI above them
// (world-space elements first, then the canvas), texts from the pixel font.
// Quads wholly outside the view are left out, and a sprite covers only the
// part of its picture that is not wholly transparent. The opaque pictures
// drawn untinted before anything else (the backdrop) go in calls of their
// own, drawn without blending or tint, and the blended quads whose tint is
// white in calls drawn without one, only its alpha applied: the same pixels,
// for less work.
#pragma once
#include <vector>
#include "platform/world.h"
#include "render/atlas.h"
#include "render/pixel_font.h"
#include "render/quad_batch.h"
#include "render/text_layout.h"
#include "render/view_mapping.h"

namespace sv::render {

class FrameBuilder {
 public:
  // Off: every quad drawn whole and blended, none left out, as a plain
  // batcher draws them (for comparisons: the pixels are the same).
  bool shortcuts = true;

  // `atlas.regions` is indexed by SpriteId; pictures missing from it are skipped.
  void Build(const DrawList& list, const Atlas& atlas, const PixelFont& font, PixelRect view,
             QuadBatch& out);

 private:
  void AddSprite(const DrawSprite& s, const Atlas& atlas, const PointMapping& world, QuadBatch& out);
  void AddImage(const DrawUI& e, const Atlas& atlas, const PointMapping& m, bool snap, QuadBatch& out);
  void AddText(const DrawUI& e, const Atlas& atlas, const PixelFont& font, const PointMapping& m,
               bool snap, QuadBatch& out);
  void Emit(const std::array<Vec2, 4>& corners, const AtlasRegion& r, uint32_t rgba, QuadBatch& out) {
    Emit(corners, r, {r.u0, r.v0, r.u1, r.v1}, rgba, out);
  }
  void Emit(const std::array<Vec2, 4>& corners, const AtlasRegion& r, const std::array<float, 4>& uv, uint32_t rgba,
            QuadBatch& out);

  PixelRect view_;
  bool opaqueRun_ = true;          // nothing translucent drawn yet this frame

  std::vector<int> order_;         // scratch: drawing order
  std::vector<GlyphQuad> glyphs_;  // scratch: one text's glyphs
};

}  // namespace sv::render
