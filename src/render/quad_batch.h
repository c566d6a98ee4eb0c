// Textured, tinted quads gathered for one frame, grouped into draw calls:
// consecutive quads from the same atlas page, all opaque or all blended,
// share one call.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "platform/math.h"
#include "render/atlas.h"

namespace sv::render {

struct Vertex {
  float x, y;     // drawable pixels, origin bottom left
  float u, v;     // atlas page coordinates
  uint32_t rgba;  // tint, bytes R,G,B,A
};

struct DrawCall {
  int page;
  int firstQuad;
  int quadCount;
  bool opaque = false;    // drawn as they are, blending off: opaque pictures, untinted
  bool untinted = false;  // the tint's colour is white: drawn without one (blended unless opaque)
  uint8_t alpha = 255;    // the tint's alpha, which untinted calls apply to their texels
};

// Colour 0..1 per channel to bytes R,G,B,A (clamped).
uint32_t PackColor(Color c);

class QuadBatch {
 public:
  // Indices are 16 bits (all GLES2 guarantees), so a call holds at most this.
  static constexpr int kMaxQuadsPerCall = 65536 / 4;

  void Clear();
  // Corners: bottom-left, bottom-right, top-right, top-left. The region's top
  // edge (v0) goes to the top corners. `opaque`: the quad covers what is
  // under it wholly, so it may be drawn without blending.
  // `untinted`: the tint's colour is white, so the quad may be drawn without
  // one, its alpha applied alone (opaque ones always are).
  void Add(const std::array<Vec2, 4>& corners, const AtlasRegion& region, uint32_t rgba, bool opaque = false,
           bool untinted = false) {
    Add(corners, region.page, {region.u0, region.v0, region.u1, region.v1}, rgba, opaque, untinted);
  }
  // The same with the page and the texture corners (u0, v0) top left, (u1, v1) bottom right.
  void Add(const std::array<Vec2, 4>& corners, int page, const std::array<float, 4>& uv, uint32_t rgba, bool opaque,
           bool untinted = false);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<DrawCall>& calls() const { return calls_; }
  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

 private:
  std::vector<Vertex> vertices_;
  std::vector<DrawCall> calls_;
};

}  // namespace sv::render
