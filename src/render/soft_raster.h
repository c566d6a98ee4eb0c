// The CPU renderer's quad rasterizer: textured quads drawn into a pixel
// target the way GL draws them, two triangles each, pixels whose centres
// they contain (the top-left rule on edges), the nearest texel, clamped.
// Upright quads take a fast path: texel columns and rows worked out once a
// quad, opaque rows copied whole.
#pragma once
#include <cstdint>
#include <vector>
#include "render/pixel_target.h"
#include "render/quad_batch.h"

namespace sv::render {

// An atlas page in the target's channel order.
struct TexturePage {
  const uint32_t* texels = nullptr;
  int width = 0, height = 0;
};

enum class QuadMode {
  Copy,  // texels written as they are, blending off
  Fade,  // texels blended by their alpha times the call's
  Tint,  // texels times the quad's tint, blended
};

// Pixels of the target that may be written: x0 <= x < x1, y0 <= y < y1, rows top first.
struct PixelClip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class SoftRaster {
 public:
  // Where the next quads go; false (nothing will be drawn) for a target
  // without pixels or channels. The clip is cut to the target.
  bool Begin(const PixelTarget& target, PixelClip clip);
  // Quads in the order QuadBatch keeps them (four vertices each, corners
  // bottom-left, bottom-right, top-right, top-left), drawable pixels with
  // the origin bottom left. `alpha` is Fade's; Tint reads each quad's first
  // vertex. Quads with corners that are not numbers are skipped, as are
  // turned ones reaching absurdly far outside the target.
  void Draw(const Vertex* quads, int quadCount, const TexturePage& page, QuadMode mode, uint8_t alpha);
  const PixelOrder& order() const { return order_; }

  struct Run {
    int column;  // of the page
    int length;  // pixels
  };

 private:
  void DrawUpright(const Vertex* q, const TexturePage& page, QuadMode mode, uint8_t alpha);
  void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const TexturePage& page, QuadMode mode,
                    uint8_t alpha);
  uint32_t* Row(int y) const { return target_.pixels + static_cast<ptrdiff_t>(y) * target_.pitch; }

  PixelTarget target_;
  PixelOrder order_;
  PixelClip clip_;
  std::vector<int> columns_;  // scratch: one texel column per pixel column of a quad
  std::vector<Run> runs_;     // scratch: the same, pixels showing one texel column together
};

}  // namespace sv::render
