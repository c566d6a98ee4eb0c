/*
 * Fills pages one after another with stb_rect_pack: each pass offers the pending rectangles to an
 * empty page, records those that were placed and carries the rest over to the next pass. Padding
 * is added to each size before packing and taken out again when the position is stored.
 */
#include "render/atlas_packer.h"

#include <algorithm>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace sv::render {

PackResult PackRects(std::span<const PackSize> sizes, int pageSize, int padding) {
  PackResult result;
  result.places.resize(sizes.size());

  // Only what fits on an empty page is packed; the rest stays unplaced
  // instead of asking for pages forever.
  std::vector<stbrp_rect> pending;
  for (size_t i = 0; i < sizes.size(); ++i) {
    int w = sizes[i].w + 2 * padding, h = sizes[i].h + 2 * padding;
    if (sizes[i].w <= 0 || sizes[i].h <= 0 || w > pageSize || h > pageSize) continue;
    stbrp_rect r{};
    // Pending skips some sizes and shrinks with each pass, so the id carries the index into
    // places.
    r.id = static_cast<int>(i);
    r.w = w;
    r.h = h;
    pending.push_back(r);
  }

  // With one node per pixel of page width, stb packs without rounding widths up.
  std::vector<stbrp_node> nodes(static_cast<size_t>(std::max(pageSize, 1)));
  while (!pending.empty()) {
    stbrp_context ctx;
    stbrp_init_target(&ctx, pageSize, pageSize, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_pack_rects(&ctx, pending.data(), static_cast<int>(pending.size()));

    int page = static_cast<int>(result.pageExtents.size());
    int usedW = 1, usedH = 1;
    std::vector<stbrp_rect> left;
    for (const stbrp_rect& r : pending) {
      if (!r.was_packed) {
        left.push_back(r);
        continue;
      }
      PackPlace& p = result.places[static_cast<size_t>(r.id)];
      p.page = page;
      // A 16 px picture with padding 2 is packed as 20; placed at 0, it starts at 2 and usedW
      // becomes 20.
      p.x = r.x + padding;
      p.y = r.y + padding;
      usedW = std::max(usedW, r.x + r.w);
      usedH = std::max(usedH, r.y + r.h);
    }
    if (left.size() == pending.size()) break;  // cannot happen: every rect fits an empty page
    result.pageExtents.push_back({usedW, usedH});
    pending = std::move(left);
  }
  return result;
}

}  // namespace sv::render
