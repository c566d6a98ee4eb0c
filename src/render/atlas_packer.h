// Places rectangles on square texture pages, opening a new page when one is
// full. Each rectangle keeps `padding` free pixels around it (filled later by
// edge extrusion) so neighbours never bleed into each other.
#pragma once
#include <span>
#include <vector>

namespace sv::render {

struct PackSize { int w = 0, h = 0; };

struct PackPlace {
  int page = -1;  // -1: not placed (empty, or larger than a page)
  int x = 0, y = 0;  // top-left pixel of the rectangle itself, padding excluded
};

struct PackResult {
  std::vector<PackPlace> places;  // one per input size, same order
  // Per page, the extent that just holds everything placed on it: a texture
  // costs its whole area (host memory, with a software rasterizer), and GLES 2
  // samples any size unmipmapped and clamped to its edge.
  std::vector<PackSize> pageExtents;
};

PackResult PackRects(std::span<const PackSize> sizes, int pageSize, int padding);

}  // namespace sv::render
