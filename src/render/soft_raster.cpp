#include "render/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include "render/soft_blend.h"

namespace sv::render {
namespace {

// GL snaps vertices to 1/256 of a pixel (llvmpipe's subpixel steps); pixel
// centres sit at 128 in those steps.
constexpr int kSub = 256;
// Turned quads reaching further than this outside the target are skipped: the
// edge functions of points this far out still fit in 64 bits.
constexpr double kFarthest = 1 << 20;

int64_t Snap(double v) {
  v = std::clamp(v, -double(1 << 24), double(1 << 24));  // upright quads are clipped, so this changes no pixel
  return std::llround(v * kSub);
}

// The first pixel whose centre is at or past `fixed`.
int64_t FirstCentreFrom(int64_t fixed) {
  int64_t n = fixed + (kSub / 2 - 1);
  return n >= 0 ? n / kSub : -((-n + kSub - 1) / kSub);
}

int Clamp(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); }

// The nearest texel of a coordinate in texels, clamped to the page (NaN: the first).
template <class Real>
int TexelIndex(Real t, int size) {
  if (!(t > 0)) return 0;
  if (t >= static_cast<Real>(size)) return size - 1;
  return static_cast<int>(t);
}

// A texel as a blended mode draws it: its colour (tinted for Tint) and its
// weight `a`. `tint` holds the tint's bytes in the target's order; `fade`
// is Fade's alpha; `lowp` the shaders' products.
template <QuadMode M>
inline uint32_t Source(uint32_t texel, uint32_t fade, uint32_t tint, const PixelOrder& o, const uint8_t* lowp,
                       uint32_t* a) {
  *a = texel >> o.alpha & 0xffu;
  if constexpr (M == QuadMode::Fade) {
    if (fade != 255) *a = lowp[*a << 8 | fade];
    return texel;  // the colour channels times one are themselves
  } else {
    *a = lowp[*a << 8 | (tint >> o.alpha & 0xffu)];
    return uint32_t(lowp[(texel >> o.red & 0xffu) << 8 | (tint >> o.red & 0xffu)]) << o.red |
           uint32_t(lowp[(texel >> o.green & 0xffu) << 8 | (tint >> o.green & 0xffu)]) << o.green |
           uint32_t(lowp[(texel >> o.blue & 0xffu) << 8 | (tint >> o.blue & 0xffu)]) << o.blue;
  }
}

template <QuadMode M>
inline void Shade(uint32_t* d, uint32_t texel, uint32_t fade, uint32_t tint, const PixelOrder& o, const uint8_t* lowp) {
  uint32_t a = 0;
  const uint32_t src = Source<M>(texel, fade, tint, o, lowp, &a);
  if (a == 0) return;
  const uint32_t opaque = o.alphaMask();
  *d = a == 255 ? src | opaque : soft::Blend(src, *d, a) | opaque;
}

// A row of an upright quad, run by run of pixels showing one texel (five
// of them across a texel at the game's scale): clear ones skipped, opaque
// ones filled, each texel worked out once.
template <QuadMode M>
void ShadeRuns(uint32_t* d, const uint32_t* src, const SoftRaster::Run* runs, size_t count, uint32_t fade,
               uint32_t tint, const PixelOrder& o, const uint8_t* lowp) {
  const uint32_t opaque = o.alphaMask();
  for (size_t r = 0; r < count; ++r) {
    uint32_t* p = d;
    const int n = runs[r].length;
    d += n;
    uint32_t a = 0;
    const uint32_t colour = Source<M>(src[runs[r].column], fade, tint, o, lowp, &a);
    if (a == 0) continue;
    if (a == 255) {
      std::fill(p, p + n, colour | opaque);
      continue;
    }
    for (int k = 0; k < n; ++k) p[k] = soft::Blend(colour, p[k], a) | opaque;
  }
}

}  // namespace

bool SoftRaster::Begin(const PixelTarget& target, PixelClip clip) {
  target_ = {};
  clip_ = {};
  if (!target.pixels || target.width <= 0 || target.height <= 0 || target.pitch < target.width ||
      !OrderOf(target, &order_))
    return false;
  target_ = target;
  clip_ = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, target.width),
           std::min(clip.y1, target.height)};
  return clip_.x0 < clip_.x1 && clip_.y0 < clip_.y1;
}

void SoftRaster::Draw(const Vertex* quads, int quadCount, const TexturePage& page, QuadMode mode, uint8_t alpha) {
  if (!target_.pixels || clip_.x0 >= clip_.x1 || clip_.y0 >= clip_.y1) return;
  if (!page.texels || page.width <= 0 || page.height <= 0) return;
  for (int i = 0; i < quadCount; ++i) {
    const Vertex* q = quads + static_cast<ptrdiff_t>(i) * 4;
    bool finite = true;
    for (int k = 0; k < 4; ++k) finite = finite && std::isfinite(q[k].x) && std::isfinite(q[k].y);
    if (!finite) continue;
    // Corners as QuadBatch lays them out for an unturned picture, its texture
    // coordinates following x and y alone.
    const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x &&
                         q[0].u == q[3].u && q[1].u == q[2].u && q[0].v == q[1].v && q[2].v == q[3].v;
    if (upright) {
      DrawUpright(q, page, mode, alpha);
      continue;
    }
    bool near = true;
    for (int k = 0; k < 4; ++k) near = near && std::abs(q[k].x) < kFarthest && std::abs(q[k].y) < kFarthest;
    if (!near) continue;
    DrawTriangle(q[0], q[1], q[2], page, mode, alpha);
    DrawTriangle(q[0], q[2], q[3], page, mode, alpha);
  }
}

void SoftRaster::DrawUpright(const Vertex* q, const TexturePage& page, QuadMode mode, uint8_t alpha) {
  double xa = q[0].x, xb = q[1].x, ua = q[0].u, ub = q[1].u;
  if (xa > xb) std::swap(xa, xb), std::swap(ua, ub);
  double ya = q[0].y, yb = q[2].y, va = q[0].v, vb = q[2].v;  // drawable pixels, y up
  if (ya > yb) std::swap(ya, yb), std::swap(va, vb);
  // Columns whose centres lie in [left, right); rows, counted from the top,
  // in [top, bottom): left and top edges are the quad's own.
  const int64_t height = int64_t(target_.height) * kSub;
  const int x0 = Clamp(FirstCentreFrom(Snap(xa)), clip_.x0, clip_.x1);
  const int x1 = Clamp(FirstCentreFrom(Snap(xb)), clip_.x0, clip_.x1);
  const int y0 = Clamp(FirstCentreFrom(height - Snap(yb)), clip_.y0, clip_.y1);
  const int y1 = Clamp(FirstCentreFrom(height - Snap(ya)), clip_.y0, clip_.y1);
  if (x0 >= x1 || y0 >= y1) return;

  const int n = x1 - x0;
  columns_.resize(static_cast<size_t>(n));
  const double du = (ub - ua) / (xb - xa) * page.width;
  bool straight = true;  // the texel columns run one by one: a row is a copy of texels
  for (int i = 0; i < n; ++i) {
    const double cx = x0 + i + 0.5;
    columns_[static_cast<size_t>(i)] = TexelIndex(ua * page.width + (cx - xa) * du, page.width);
    straight = straight && columns_[static_cast<size_t>(i)] == columns_[0] + i;
  }
  const int* columns = columns_.data();
  runs_.clear();
  for (int i = 0; i < n; ++i)
    if (i > 0 && columns[i] == runs_.back().column) ++runs_.back().length;
    else runs_.push_back({columns[i], 1});
  const double dv = (vb - va) / (yb - ya) * page.height;
  const uint32_t fade = alpha;
  const uint32_t tint = order_.FromRgba(q[0].rgba);
  const uint32_t opaque = order_.alphaMask();
  const uint8_t* lowp = soft::LowpProducts();
  int lastTexelRow = -1;
  for (int y = y0; y < y1; ++y) {
    const double cy = target_.height - (y + 0.5);  // the centre, y up
    const int texelRow = TexelIndex(va * page.height + (cy - ya) * dv, page.height);
    const uint32_t* src = page.texels + static_cast<ptrdiff_t>(texelRow) * page.width;
    uint32_t* d = Row(y) + x0;
    switch (mode) {
      case QuadMode::Copy:
        if (texelRow == lastTexelRow) {
          std::memcpy(d, Row(y - 1) + x0, static_cast<size_t>(n) * sizeof(uint32_t));
        } else if (straight) {
          // The fourth byte made opaque as it goes: a loop the compiler turns into a vector copy.
          const uint32_t* from = src + columns[0];
          for (int i = 0; i < n; ++i) d[i] = from[i] | opaque;
        } else {
          for (const Run& run : runs_) d = std::fill_n(d, run.length, src[run.column] | opaque);
        }
        break;
      case QuadMode::Fade:
        ShadeRuns<QuadMode::Fade>(d, src, runs_.data(), runs_.size(), fade, tint, order_, lowp);
        break;
      case QuadMode::Tint:
        ShadeRuns<QuadMode::Tint>(d, src, runs_.data(), runs_.size(), fade, tint, order_, lowp);
        break;
    }
    lastTexelRow = texelRow;
  }
}

void SoftRaster::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const TexturePage& page,
                              QuadMode mode, uint8_t alpha) {
  // Target space: x right, y down from the top row, in subpixel steps.
  const int64_t height = int64_t(target_.height) * kSub;
  struct P {
    int64_t x, y;
    double fx, fy, u, v;
  };
  auto at = [&](const Vertex& p) {
    return P{Snap(p.x), height - Snap(p.y), p.x, target_.height - double(p.y), p.u, p.v};
  };
  P p[3] = {at(a), at(b), at(c)};
  auto cross = [](const P& o, const P& e, const P& q) { return (e.x - o.x) * (q.y - o.y) - (e.y - o.y) * (q.x - o.x); };
  int64_t area = cross(p[0], p[1], p[2]);
  if (area == 0) return;
  if (area < 0) std::swap(p[1], p[2]);  // inside is where all three edge functions are positive

  const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  const int x0 = Clamp(FirstCentreFrom(minX), clip_.x0, clip_.x1);
  const int x1 = Clamp(FirstCentreFrom(maxX + 1), clip_.x0, clip_.x1);
  const int y0 = Clamp(FirstCentreFrom(minY), clip_.y0, clip_.y1);
  const int y1 = Clamp(FirstCentreFrom(maxY + 1), clip_.y0, clip_.y1);
  if (x0 >= x1 || y0 >= y1) return;

  // Edge e runs from p[e] to p[e+1]; the top-left rule keeps centres on an
  // edge that is a left edge or a flat top, so shared edges draw once.
  int64_t rowStart[3], stepX[3], stepY[3];
  for (int e = 0; e < 3; ++e) {
    const P& o = p[e];
    const P& t = p[(e + 1) % 3];
    const int64_t dx = t.x - o.x, dy = t.y - o.y;
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    const int64_t cx = int64_t(x0) * kSub + kSub / 2, cy = int64_t(y0) * kSub + kSub / 2;
    rowStart[e] = dx * (cy - o.y) - dy * (cx - o.x) - (topLeft ? 0 : 1);
    stepX[e] = -dy * kSub;
    stepY[e] = dx * kSub;
  }

  // Texture coordinates as llvmpipe interpolates them, in single floats: the
  // corners taken by the vertex shader to clip space and by the viewport
  // back to window pixels (rows down), planes set up from those, and each
  // pixel's value two fused multiply-adds from the plane's value at pixel
  // 0,0. Where a texel's edge passes a pixel centre within a float's
  // rounding, the same floats pick the same texel.
  const float across = static_cast<float>(target_.width), down = static_cast<float>(target_.height);
  float wx[3], wy[3];
  for (int k = 0; k < 3; ++k) {
    const float clipX = static_cast<float>(p[k].fx) * (2.0f / across) + -1.0f;
    const float clipY = static_cast<float>(target_.height - p[k].fy) * (2.0f / down) + -1.0f;
    wx[k] = clipX * (across / 2) + across / 2;
    wy[k] = clipY * (-down / 2) + down / 2;
  }
  const float dx01 = wx[0] - wx[1], dy01 = wy[0] - wy[1], dx20 = wx[2] - wx[0], dy20 = wy[2] - wy[0];
  const float windowArea = dx01 * dy20 - dx20 * dy01;
  const float perArea = 1.0f / windowArea;
  if (!std::isfinite(perArea)) return;  // a sliver with no area in floats
  struct Plane {
    float dx, dy, at0;  // per pixel right, per pixel down, at pixel 0,0 (its centre)
    // a * b + c rounded once: the float product is exact in a double.
    static float Fma(float a, float b, float c) {
      return static_cast<float>(static_cast<double>(a) * b + c);
    }
  };
  auto plane = [&](double q0, double q1, double q2) {
    const float a0 = static_cast<float>(q0), a01 = a0 - static_cast<float>(q1), a20 = static_cast<float>(q2) - a0;
    Plane pl;
    pl.dx = (a01 * dy20 - dy01 * a20) * perArea;
    pl.dy = (a20 * dx01 - dx20 * a01) * perArea;
    pl.at0 = a0 - (pl.dx * (wx[0] - 0.5f) + pl.dy * (wy[0] - 0.5f));
    return pl;
  };
  const Plane pu = plane(p[0].u, p[1].u, p[2].u), pv = plane(p[0].v, p[1].v, p[2].v);
  const float texelsAcross = static_cast<float>(page.width), texelsDown = static_cast<float>(page.height);

  const uint32_t fade = alpha;
  const uint32_t tint = order_.FromRgba(a.rgba);
  const uint32_t opaque = order_.alphaMask();
  const uint8_t* lowp = soft::LowpProducts();
  const int width = x1 - x0;
  // One loop for each mode, chosen once a triangle, not at every pixel.
  auto rows = [&](auto modeTag) {
    constexpr QuadMode kMode = decltype(modeTag)::value;
    for (int y = y0; y < y1; ++y) {
      // The row's span inside all three edges: edge e holds where
      // rowStart[e] + i * stepX[e] >= 0, i counted from x0.
      int64_t from = 0, to = width;  // [from, to)
      for (int e = 0; e < 3 && from < to; ++e) {
        const int64_t w = rowStart[e], s = stepX[e];
        if (s == 0) {
          if (w < 0) to = 0;
        } else if (s > 0) {
          if (w < 0) from = std::max(from, (-w + s - 1) / s);
        } else {
          to = w < 0 ? 0 : std::min(to, w / -s + 1);
        }
      }
      for (int e = 0; e < 3; ++e) rowStart[e] += stepY[e];
      if (from >= to) continue;
      uint32_t* row = Row(y) + x0;
      // The inner multiply-add is the row's own; each pixel adds the outer.
      const float uRow = Plane::Fma(pu.dy, static_cast<float>(y), pu.at0);
      const float vRow = Plane::Fma(pv.dy, static_cast<float>(y), pv.at0);
      double x = x0 + static_cast<double>(from);  // whole numbers: exact as floats
      for (int64_t i = from; i < to; ++i, x += 1) {
        const int tu = TexelIndex(static_cast<float>(pu.dx * x + uRow) * texelsAcross, page.width);
        const int tv = TexelIndex(static_cast<float>(pv.dx * x + vRow) * texelsDown, page.height);
        const uint32_t texel = page.texels[static_cast<ptrdiff_t>(tv) * page.width + tu];
        if constexpr (kMode == QuadMode::Copy) row[i] = texel | opaque;
        else Shade<kMode>(row + i, texel, fade, tint, order_, lowp);
      }
    }
  };
  switch (mode) {
    case QuadMode::Copy: rows(std::integral_constant<QuadMode, QuadMode::Copy>{}); break;
    case QuadMode::Fade: rows(std::integral_constant<QuadMode, QuadMode::Fade>{}); break;
    case QuadMode::Tint: rows(std::integral_constant<QuadMode, QuadMode::Tint>{}); break;
  }
}

}  // namespace sv::render
