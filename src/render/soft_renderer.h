// The sprite renderer for machines whose GL is itself a software rasterizer
// (Mesa's llvmpipe and the like): the same quads the GL renderer batches,
// drawn by one thread straight into the window's pixels. There, GL wakes
// a dozen threads every frame and runs every pixel through compiled shader
// code; a 2D game needs only copies and blends.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/world.h"
#include "render/atlas.h"
#include "render/frame_builder.h"
#include "render/pixel_font.h"
#include "render/pixel_target.h"
#include "render/quad_batch.h"
#include "render/registry_atlas.h"
#include "render/soft_raster.h"
#include "render/sprite_renderer.h"
#include "render/view_mapping.h"

namespace sv::render {

class SoftRenderer {
 public:
  // Packs every picture of sv::Sprites (the font's glyphs too) and keeps the
  // pages: they are what frames are drawn from. Drawing repacks by itself
  // when the number of pictures changes; once Sprites::ReleasePixels has let
  // go of the pixels, pictures added later go onto further pages instead.
  void LoadSprites();
  // Uses a prepared atlas instead, regions indexed by SpriteId.
  void SetAtlas(Atlas atlas, PixelFont font);

  // Draws the frame over the whole target (the 9:16 view letterboxed in it,
  // black bars round it), as SpriteRenderer draws it in a drawable of the
  // target's size.
  void Draw(const DrawList& list, const PixelTarget& target);
  // Off: every quad drawn whole and blended over a cleared target.
  void SetShortcuts(bool on) { builder_.shortcuts = on; }

  const FrameStats& lastFrame() const { return stats_; }
  PixelRect view() const { return view_; }
  int pageCount() const { return static_cast<int>(atlas_.pages.size()); }

 private:
  FrameBuilder builder_;
  QuadBatch batch_;
  Atlas atlas_;
  PixelFont font_;
  PixelRect view_;
  FrameStats stats_;
  RegistryAtlas registry_;
  std::vector<PixelOrder> pageOrders_;  // each page's channel order now (pages are turned once, in place)
  SoftRaster raster_;
};

}  // namespace sv::render
