#include "render/opaque_cover.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sv::render {

bool OpaqueCallsCover(const QuadBatch& batch, int drawableW, int drawableH) {
  if (drawableW <= 0 || drawableH <= 0) return false;
  std::vector<std::pair<float, float>> rows;  // bottom, top of each full-width quad
  const std::vector<Vertex>& v = batch.vertices();
  for (const DrawCall& call : batch.calls()) {
    if (!call.opaque) break;  // they come first
    for (int q = call.firstQuad; q < call.firstQuad + call.quadCount; ++q) {
      const Vertex* c = &v[static_cast<size_t>(q) * 4];  // bottom-left, bottom-right, top-right, top-left
      const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
      if (!upright) continue;
      const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
      if (x0 > 0 || x1 < static_cast<float>(drawableW)) continue;
      rows.emplace_back(std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y));
    }
  }
  std::sort(rows.begin(), rows.end());
  // Quads that meet edge to edge share the pixels on it exactly once.
  float covered = 0;
  for (const auto& [bottom, top] : rows) {
    if (bottom > covered) return false;
    covered = std::max(covered, top);
    if (covered >= static_cast<float>(drawableH)) return true;
  }
  return false;
}

}  // namespace sv::render
