/*
 * Stores each quad as four vertices and groups neighbours into draw calls, whose firstQuad counts
 * quads in the shared vertex list, so the two lists grow and are cleared together.
 */
#include "render/quad_batch.h"

#include <algorithm>
#include <cmath>

namespace sv::render {

uint32_t PackColor(Color c) {
  auto byte = [](float v) {
    float c = v > 0 ? std::min(v, 1.0f) : 0.0f;  // NaN reads as 0
    return static_cast<uint32_t>(std::lround(c * 255.0f));
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

void QuadBatch::Clear() {
  vertices_.clear();
  calls_.clear();
}

void QuadBatch::Add(const std::array<Vec2, 4>& c, int page, const std::array<float, 4>& uv, uint32_t rgba,
                    bool opaque, bool untinted) {
  int quad = quadCount();
  untinted = untinted || opaque;
  // Tinted quads carry their alpha in the vertices and note 255 here, so differing alphas don't
  // split a call; untinted quads with alphas 128 and 255 need two.
  const auto alpha = static_cast<uint8_t>(untinted ? rgba >> 24 : 255);
  if (calls_.empty() || calls_.back().page != page || calls_.back().opaque != opaque ||
      calls_.back().untinted != untinted || calls_.back().alpha != alpha || calls_.back().quadCount >= kMaxQuadsPerCall)
    calls_.push_back({page, quad, 0, opaque, untinted, alpha});
  ++calls_.back().quadCount;
  const auto [u0, v0, u1, v1] = uv;
  vertices_.push_back({c[0].x, c[0].y, u0, v1, rgba});
  vertices_.push_back({c[1].x, c[1].y, u1, v1, rgba});
  vertices_.push_back({c[2].x, c[2].y, u1, v0, rgba});
  vertices_.push_back({c[3].x, c[3].y, u0, v0, rgba});
}

}  // namespace sv::render
