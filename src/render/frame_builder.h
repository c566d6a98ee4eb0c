// Turns what the engine wants drawn this frame into batched quads in drawable
// pixels: the world's sprites by layer then order, then the UI above them
// (world-space elements first, then the canvas), texts from the pixel font.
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
  // `atlas.regions` is indexed by SpriteId; pictures missing from it are skipped.
  void Build(const DrawList& list, const Atlas& atlas, const PixelFont& font, PixelRect view,
             QuadBatch& out);

 private:
  void AddSprite(const DrawSprite& s, const Atlas& atlas, const PointMapping& world, QuadBatch& out);
  void AddImage(const DrawUI& e, const Atlas& atlas, const PointMapping& m, bool snap, QuadBatch& out);
  void AddText(const DrawUI& e, const Atlas& atlas, const PixelFont& font, const PointMapping& m,
               bool snap, QuadBatch& out);

  std::vector<int> order_;         // scratch: drawing order
  std::vector<GlyphQuad> glyphs_;  // scratch: one text's glyphs
};

}  // namespace sv::render
