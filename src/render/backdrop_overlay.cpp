#include "render/backdrop_overlay.h"

#include <algorithm>

namespace sv::render {
namespace {

// An upright quad as a box and its texels as two linear maps, u along x and
// v along y (turned quads are not upright; flipped ones are).
struct Box {
  float x0, y0, x1, y1;
  float uAtX0, uAtX1, vAtY0, vAtY1;

  float U(float x) const { return x == x0 ? uAtX0 : x == x1 ? uAtX1 : uAtX0 + (x - x0) / (x1 - x0) * (uAtX1 - uAtX0); }
  float V(float y) const { return y == y0 ? vAtY0 : y == y1 ? vAtY1 : vAtY0 + (y - y0) / (y1 - y0) * (vAtY1 - vAtY0); }
};

// Corners come bottom-left, bottom-right, top-right, top-left of the picture,
// which may be mirrored on the drawable.
bool UprightShape(const Vertex* c) {
  return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
}

// False for an empty box too.
bool Upright(const Vertex* c, Box& b) {
  if (!UprightShape(c)) return false;
  const bool mirroredX = c[1].x < c[0].x, mirroredY = c[3].y < c[0].y;
  const Vertex& left = mirroredX ? c[1] : c[0];
  const Vertex& right = mirroredX ? c[0] : c[1];
  const Vertex& bottom = mirroredY ? c[3] : c[0];
  const Vertex& top = mirroredY ? c[0] : c[3];
  b = {left.x, bottom.y, right.x, top.y, left.u, right.u, bottom.v, top.v};
  // Empty or not a number: nothing to cut or mix.
  return b.x0 < b.x1 && b.y0 < b.y1;
}

void AddBackdrop(const Box& o, float x0, float y0, float x1, float y1, uint32_t rgba, std::vector<Vertex>& out) {
  if (!(x0 < x1 && y0 < y1)) return;
  out.push_back({x0, y0, o.U(x0), o.V(y0), rgba});
  out.push_back({x1, y0, o.U(x1), o.V(y0), rgba});
  out.push_back({x1, y1, o.U(x1), o.V(y1), rgba});
  out.push_back({x0, y1, o.U(x0), o.V(y1), rgba});
}

}  // namespace

bool MergeFirstOverlay(const QuadBatch& batch, BackdropOverlay& out) {
  out.backdrop.clear();
  out.mixed.clear();
  out.call = -1;
  const std::vector<Vertex>& v = batch.vertices();
  const std::vector<DrawCall>& calls = batch.calls();
  size_t first = 0;
  while (first < calls.size() && calls[first].opaque) ++first;
  if (first == 0 || first == calls.size()) return false;
  const DrawCall& over = calls[first];
  if (over.quadCount == 0) return false;
  Box q{};
  const Vertex* qc = &v[static_cast<size_t>(over.firstQuad) * 4];
  if (!Upright(qc, q)) return false;
  for (size_t i = 0; i < first; ++i)
    if (calls[i].page != over.page) return false;

  for (size_t i = 0; i < first; ++i)
    for (int k = calls[i].firstQuad; k < calls[i].firstQuad + calls[i].quadCount; ++k) {
      const Vertex* c = &v[static_cast<size_t>(k) * 4];
      Box o{};
      if (!Upright(c, o)) {
        if (UprightShape(c)) continue;  // empty: draws nothing
        // A turned backdrop quad cannot be cut along the overlay's box.
        out.backdrop.clear();
        out.mixed.clear();
        return false;
      }
      const float x0 = std::max(o.x0, q.x0), x1 = std::min(o.x1, q.x1);
      const float y0 = std::max(o.y0, q.y0), y1 = std::min(o.y1, q.y1);
      const uint32_t rgba = c[0].rgba;
      if (!(x0 < x1 && y0 < y1)) {
        AddBackdrop(o, o.x0, o.y0, o.x1, o.y1, rgba, out.backdrop);
        continue;
      }
      // Around the overlay: below and above it the backdrop's full width,
      // beside it the rows between.
      AddBackdrop(o, o.x0, o.y0, o.x1, y0, rgba, out.backdrop);
      AddBackdrop(o, o.x0, y1, o.x1, o.y1, rgba, out.backdrop);
      AddBackdrop(o, o.x0, y0, x0, y1, rgba, out.backdrop);
      AddBackdrop(o, x1, y0, o.x1, y1, rgba, out.backdrop);
      for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
        out.mixed.push_back({x, y, o.U(x), o.V(y), q.U(x), q.V(y)});
    }
  // Each part is drawn in one call, which holds at most so many quads.
  if (out.mixed.empty() || out.backdropQuads() > QuadBatch::kMaxQuadsPerCall ||
      out.mixedQuads() > QuadBatch::kMaxQuadsPerCall) {
    out.backdrop.clear();
    out.mixed.clear();
    return false;
  }
  out.tint = qc[0].rgba;
  out.page = over.page;
  out.call = static_cast<int>(first);
  return true;
}

}  // namespace sv::render
