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

void QuadBatch::Add(const std::array<Vec2, 4>& c, const AtlasRegion& r, uint32_t rgba) {
  int quad = quadCount();
  if (calls_.empty() || calls_.back().page != r.page || calls_.back().quadCount >= kMaxQuadsPerCall)
    calls_.push_back({r.page, quad, 0});
  ++calls_.back().quadCount;
  vertices_.push_back({c[0].x, c[0].y, r.u0, r.v1, rgba});
  vertices_.push_back({c[1].x, c[1].y, r.u1, r.v1, rgba});
  vertices_.push_back({c[2].x, c[2].y, r.u1, r.v0, rgba});
  vertices_.push_back({c[3].x, c[3].y, r.u0, r.v0, rgba});
}

}  // namespace sv::render
