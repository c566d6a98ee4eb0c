/*
 * Draws a frame on the CPU: the draw list becomes batched quads, and the rasterizer writes them
 * into the caller's pixels from the atlas pages kept in memory. The atlas comes either from the
 * registry, reloaded at the start of a frame when stale, or from a caller who hands one in. Each
 * page has an entry in a parallel list giving its current channel order, so both lists must change
 * together.
 */
#include "render/soft_renderer.h"

#include <algorithm>
#include <utility>
#include "platform/camera.h"
#include "render/opaque_cover.h"

namespace sv::render {

void SoftRenderer::LoadSprites() {
  // When Load returns false, pages already converted keep their recorded order and only added ones
  // get the default.
  if (registry_.Load(atlas_, font_, kAtlasPageSize)) pageOrders_.clear();
  pageOrders_.resize(atlas_.pages.size());  // new pages come in bytes R,G,B,A
}

void SoftRenderer::SetAtlas(Atlas atlas, PixelFont font) {
  atlas_ = std::move(atlas);
  font_ = std::move(font);
  registry_.fromRegistry = false;
  pageOrders_.assign(atlas_.pages.size(), PixelOrder{});
}

void SoftRenderer::Draw(const DrawList& list, const PixelTarget& target) {
  stats_ = {};
  if (registry_.Stale()) LoadSprites();
  view_ = FitAspect(target.width, target.height, Screen::kAspect);
  PixelOrder order;
  // The pitch counts pixels, not bytes, and may exceed the width; the clear below leaves that
  // padding untouched.
  if (!target.pixels || target.width <= 0 || target.height <= 0 || target.pitch < target.width ||
      !OrderOf(target, &order))
    return;

  builder_.Build(list, atlas_, font_, view_, batch_);
  const bool bars = view_.x > 0 || view_.y > 0 || view_.w < target.width || view_.h < target.height;
  // As the GL renderer: no clear where the opaque backdrop overwrites every pixel.
  stats_.cleared = !builder_.shortcuts || bars || !OpaqueCallsCover(batch_, target.width, target.height);
  if (stats_.cleared)
    for (int y = 0; y < target.height; ++y) {
      uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
      std::fill(row, row + target.width, order.alphaMask());
    }
  if (batch_.quadCount() == 0) return;

  // With bars, nothing reaches past the view (GL scissors it); rows top first.
  const PixelClip clip = bars ? PixelClip{view_.x, target.height - view_.y - view_.h, view_.x + view_.w,
                                          target.height - view_.y}
                              : PixelClip{0, 0, target.width, target.height};
  // View rows count from the bottom, clip rows from the top: with height 100, view y 10 and h 60,
  // the clip is rows 30 to 89.
  if (!raster_.Begin(target, clip)) return;

  // The pages are the textures: each turned into the target's order once.
  for (size_t i = 0; i < atlas_.pages.size(); ++i) {
    if (pageOrders_[i] == order) continue;
    // Converts from the recorded order, so a later target with another order converts the page
    // again.
    for (uint32_t& px : atlas_.pages[i].rgba) px = order.From(pageOrders_[i], px);
    pageOrders_[i] = order;
  }

  const std::vector<Vertex>& vertices = batch_.vertices();
  for (const DrawCall& call : batch_.calls()) {
    if (call.quadCount <= 0 || call.page < 0 || static_cast<size_t>(call.page) >= atlas_.pages.size()) continue;
    const AtlasPage& p = atlas_.pages[static_cast<size_t>(call.page)];
    // Texel rows are packed without padding: a 64 by 32 page must hold exactly 2048.
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height) continue;
    const QuadMode mode = call.opaque ? QuadMode::Copy : call.untinted ? QuadMode::Fade : QuadMode::Tint;
    // Four vertices a quad: firstQuad 3 starts at vertex 12.
    raster_.Draw(&vertices[static_cast<size_t>(call.firstQuad) * 4], call.quadCount,
                 TexturePage{p.rgba.data(), p.width, p.height}, mode, call.alpha);
    ++stats_.drawCalls;
    stats_.quads += call.quadCount;
    if (call.opaque) stats_.opaqueQuads += call.quadCount;
    stats_.plainCalls += call.opaque;
    stats_.untintedCalls += mode == QuadMode::Fade;
  }
}

}  // namespace sv::render
