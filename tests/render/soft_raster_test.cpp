// The CPU rasterizer against what GL draws, without GL: small pages and
// targets checked pixel for pixel, framed by guard pixels that must stay.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include "desktop/render_fixtures.h"
#include "render/quad_batch.h"
#include "render/soft_raster.h"
#include "render/guarded_frame.h"

namespace sv::render {
namespace {

using test::Rgba;
using test::kGuard;
constexpr uint32_t kBlack = 0xff000000u;  // bytes R,G,B,A

// A target of w x h inside a frame of guard pixels, black unless said.
struct Frame : test::GuardedFrame {
  Frame(int w, int h, uint32_t fill = kBlack) : GuardedFrame(w, h, fill) {}
};

struct Page {
  int w, h;
  std::vector<uint32_t> texels;
  TexturePage View() const { return {texels.data(), w, h}; }
};
// Every texel different (bytes R,G,B,A): a shift or a flip shows.
Page Numbered(int w, int h) {
  SpriteImage img = test::Numbered("n", w, h);
  return {w, h, img.rgba};
}
Page Solid(uint32_t rgba) { return {1, 1, {rgba}}; }

// One quad as the frame builder lays it out: corners bottom-left,
// bottom-right, top-right, top-left, the region's top (v0) at the top.
QuadBatch Quad(std::array<Vec2, 4> corners, std::array<float, 4> uv = {0, 0, 1, 1}, uint32_t rgba = 0xffffffffu) {
  QuadBatch b;
  b.Add(corners, 0, uv, rgba, false);
  return b;
}
QuadBatch Box(float x0, float y0, float x1, float y1, std::array<float, 4> uv = {0, 0, 1, 1},
              uint32_t rgba = 0xffffffffu) {
  return Quad({Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}, uv, rgba);
}

void Draw(Frame& f, const QuadBatch& b, const Page& page, QuadMode mode, uint8_t alpha = 255,
          PixelClip clip = {0, 0, 1 << 20, 1 << 20}) {
  SoftRaster r;
  ASSERT_TRUE(r.Begin(f.Target(), clip));
  r.Draw(b.vertices().data(), b.quadCount(), page.View(), mode, alpha);
}

// A 4 x 3 picture drawn at twice its size lands texel for texel: its top
// row in the upper rows (the drawable's y points up, the target's rows
// down), its first column on the left; flipped, the other way round.
TEST(SoftRaster, AnUprightPictureLandsTexelForTexel) {
  const Page page = Numbered(4, 3);
  struct Case {
    const char* name;
    std::array<float, 4> uv;
    bool mirrored;
  } cases[] = {{"as it is", {0, 0, 1, 1}, false}, {"mirrored", {1, 0, 0, 1}, true}};
  for (const Case& c : cases)
    for (QuadMode mode : {QuadMode::Copy, QuadMode::Fade, QuadMode::Tint}) {
      Frame f(12, 10);
      // Columns 2..9, rows 1..6 from the top of a 10-row target: y 3..9 up.
      Draw(f, Box(2, 3, 10, 9, c.uv), page, mode);
      int wrong = 0;
      for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
          const bool inside = x >= 2 && x < 10 && y >= 1 && y < 7;
          int tx = (x - 2) / 2, ty = (y - 1) / 2;
          if (c.mirrored) tx = 3 - tx;
          const uint32_t want = inside ? page.texels[static_cast<size_t>(ty * 4 + tx)] : kBlack;
          wrong += f.At(x, y) != want;
        }
      EXPECT_EQ(wrong, 0) << c.name << ", mode " << static_cast<int>(mode);
      EXPECT_EQ(f.GuardsChanged(), 0);
    }
}

// Centres exactly on an edge: a left or top edge keeps them, a right or
// bottom one does not, so quads meeting edge to edge share no pixel. The
// turned path (the same rectangle with its corners named from another one)
// draws the very same pixels as the upright path, down to 1/256 of a pixel.
TEST(SoftRaster, EdgesThroughPixelCentresFollowTheTopLeftRule) {
  struct Case {
    float x0, y0, x1, y1;
    int left, top, right, bottom;  // pixels drawn: columns [left, right), rows from the top [top, bottom)
  } cases[] = {
      {0.5f, 0.5f, 2.5f, 2.5f, 0, 5, 2, 7},  // 8 rows: y 2.5 is row 5's centre, drawn; y 0.5 is row 7's, not
      {1.0f, 1.0f, 3.0f, 3.0f, 1, 5, 3, 7},
      {0.5f + 1 / 256.f, 0.5f - 1 / 256.f, 2.5f - 1 / 256.f, 2.5f + 1 / 256.f, 1, 5, 2, 8},
      {3.49f, 2.51f, 3.51f, 3.49f, 3, 5, 4, 5},  // a sliver holding one centre's column, no row: nothing
      {3.49f, 2.49f, 3.51f, 2.51f, 3, 5, 4, 6},  // a speck round one centre
  };
  for (const Case& c : cases) {
    const Page white = Solid(0xffffffffu);
    Frame upright(6, 8), turned(6, 8);
    Draw(upright, Box(c.x0, c.y0, c.x1, c.y1), white, QuadMode::Copy);
    // The same rectangle, corners starting from the bottom right: not the upright layout.
    Draw(turned, Quad({Vec2{c.x1, c.y0}, Vec2{c.x1, c.y1}, Vec2{c.x0, c.y1}, Vec2{c.x0, c.y0}}), white,
         QuadMode::Copy);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool want = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        EXPECT_EQ(upright.At(x, y) == 0xffffffffu, want) << c.x0 << "," << c.y0 << " upright at " << x << "," << y;
        EXPECT_EQ(turned.At(x, y) == 0xffffffffu, want) << c.x0 << "," << c.y0 << " turned at " << x << "," << y;
      }
  }
}

// The upright path (texel columns worked out once a quad, runs of pixels
// showing one texel filled, skipped or blended together) draws what the
// edge functions draw for the same quad named from another corner: a
// picture with clear, opaque and translucent texels, at several sizes,
// mirrored, in every mode, over a background that shows every blend.
TEST(SoftRaster, TheUprightPathDrawsWhatTheTurnedPathDraws) {
  Page page = Numbered(5, 4);
  const uint8_t alphas[] = {0, 255, 128, 37, 255, 0, 200};
  for (size_t i = 0; i < page.texels.size(); ++i)
    page.texels[i] = (page.texels[i] & 0x00ffffffu) | uint32_t(alphas[i % 7]) << 24;
  const Page under = Numbered(40, 30);
  struct Case {
    float x, y, scale;
    std::array<float, 4> uv;
  } cases[] = {
      {3, 2, 1, {0, 0, 1, 1}},       {1, 4, 2, {0, 0, 1, 1}},     {0.25f, 1.25f, 3, {1, 0, 0, 1}},
      {-4, -3, 5, {0, 0, 1, 1}},     {9, 8, 5, {0, 1, 1, 0}},     {2.25f, 0.25f, 3, {0, 0, 1, 1}},
  };
  for (const Case& c : cases)
    for (QuadMode mode : {QuadMode::Copy, QuadMode::Fade, QuadMode::Tint}) {
      Frame upright(40, 30), turned(40, 30);
      for (Frame* f : {&upright, &turned})
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) f->At(x, y) = under.texels[static_cast<size_t>(y * 40 + x)];
      const QuadBatch b = Box(c.x, c.y, c.x + 5 * c.scale, c.y + 4 * c.scale, c.uv, Rgba(200, 90, 255, 170));
      const std::vector<Vertex>& v = b.vertices();
      const Vertex named[4] = {v[1], v[2], v[3], v[0]};  // bottom right first: not the upright layout
      SoftRaster r;
      ASSERT_TRUE(r.Begin(upright.Target(), {0, 0, 40, 30}));
      r.Draw(v.data(), 1, page.View(), mode, 140);
      ASSERT_TRUE(r.Begin(turned.Target(), {0, 0, 40, 30}));
      r.Draw(named, 1, page.View(), mode, 140);
      int differ = 0, changed = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          differ += upright.At(x, y) != turned.At(x, y);
          changed += upright.At(x, y) != under.texels[static_cast<size_t>(y * 40 + x)];
        }
      EXPECT_EQ(differ, 0) << "at " << c.x << "," << c.y << " x" << c.scale << ", mode " << static_cast<int>(mode);
      EXPECT_GT(changed, 0);
    }
}

// A turned quad covers exactly the pixels whose centres lie inside it, and
// its two triangles blend the shared diagonal once: at half strength over
// black every pixel it covers is the same grey.
TEST(SoftRaster, ATurnedQuadCoversThePixelsWhoseCentresItHolds) {
  const float turns[] = {0.3f, 1.1f, 2.0f, 3.7f};
  for (float turn : turns) {
    const Vec2 centre{10.3f, 9.6f}, half{7.2f, 4.1f};
    const Vec2 ax{std::cos(turn), std::sin(turn)}, ay{-std::sin(turn), std::cos(turn)};
    std::array<Vec2, 4> c;
    const float sx[] = {-1, 1, 1, -1}, sy[] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k)
      c[static_cast<size_t>(k)] = {centre.x + sx[k] * half.x * ax.x + sy[k] * half.y * ay.x,
                                   centre.y + sx[k] * half.x * ax.y + sy[k] * half.y * ay.y};
    Frame f(21, 20);
    Draw(f, Quad(c), Solid(0xffffffffu), QuadMode::Fade, 128);
    int wrong = 0, covered = 0;
    uint32_t grey = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        // The centre in the drawable's coordinates, in the quad's own axes.
        const double px = x + 0.5 - centre.x, py = (f.h - 1 - y) + 0.5 - centre.y;
        const double along = px * ax.x + py * ax.y, across = px * ay.x + py * ay.y;
        const double margin = std::min(half.x - std::abs(along), half.y - std::abs(across));
        if (std::abs(margin) < 0.01) continue;  // too near an edge to call without the snapping
        const bool drawn = f.At(x, y) != kBlack;
        wrong += drawn != (margin > 0);
        if (drawn) {
          ++covered;
          if (!grey) grey = f.At(x, y);
          wrong += f.At(x, y) != grey;
        }
      }
    EXPECT_EQ(wrong, 0) << "turned " << turn;
    EXPECT_GT(covered, 80) << "turned " << turn;
    EXPECT_EQ(grey, Rgba(128, 128, 128)) << "turned " << turn;
    EXPECT_EQ(f.GuardsChanged(), 0);
  }
}

// The bytes llvmpipe wrote for one texel over one background byte, found by
// drawing each through the GL renderer: its blender's products are not
// always the nearest byte, nor are the shaders' half-float products of
// texel and tint. Grey throughout, so every channel shows the same.
TEST(SoftRaster, BlendingRoundsAsGlDoes) {
  struct Case {
    int texel, texelAlpha;
    QuadMode mode;
    int tint, tintAlpha;  // Fade: the call's alpha in tintAlpha
    int under, want;
  } cases[] = {
      {2, 29, QuadMode::Fade, 255, 255, 233, 206},     // 233 * 226 / 255 = 206.502, written 206
      {3, 59, QuadMode::Fade, 255, 255, 188, 145},
      {239, 247, QuadMode::Fade, 255, 255, 79, 233},
      {0, 242, QuadMode::Fade, 255, 128, 22, 12},
      {127, 242, QuadMode::Fade, 255, 128, 0, 60},
      {0, 111, QuadMode::Fade, 255, 77, 173, 151},     // 111 * 77 / 255 = 33.518, taken as 33
      {1, 111, QuadMode::Fade, 255, 77, 102, 89},
      {232, 217, QuadMode::Fade, 255, 77, 0, 59},
      {37, 44, QuadMode::Tint, 100, 255, 0, 2},
      {190, 227, QuadMode::Tint, 100, 255, 0, 66},
      {176, 48, QuadMode::Tint, 50, 255, 240, 201},
      {37, 44, QuadMode::Tint, 180, 200, 0, 3},
      {0, 220, QuadMode::Tint, 90, 200, 20, 7},
      {254, 238, QuadMode::Tint, 128, 33, 234, 221},
      {200, 0, QuadMode::Fade, 255, 255, 77, 77},      // a clear texel leaves what is under it
      {200, 255, QuadMode::Fade, 255, 255, 77, 200},   // an opaque one replaces it
      {200, 255, QuadMode::Fade, 255, 0, 77, 77},      // as does a call faded out
  };
  for (const Case& c : cases) {
    Frame f(1, 1, Rgba(uint8_t(c.under), uint8_t(c.under), uint8_t(c.under)));
    const Page page = Solid(Rgba(uint8_t(c.texel), uint8_t(c.texel), uint8_t(c.texel), uint8_t(c.texelAlpha)));
    const uint32_t tint = Rgba(uint8_t(c.tint), uint8_t(c.tint), uint8_t(c.tint), uint8_t(c.tintAlpha));
    Draw(f, Box(0, 0, 1, 1, {0, 0, 1, 1}, tint), page, c.mode, uint8_t(c.tintAlpha));
    const int want = c.want;
    EXPECT_EQ(f.At(0, 0), Rgba(uint8_t(want), uint8_t(want), uint8_t(want)))
        << "texel " << c.texel << "/" << c.texelAlpha << " tint " << c.tint << "/" << c.tintAlpha << " over "
        << c.under;
  }
}

// Quads partly or wholly off the target, huge, degenerate or not numbers
// are clipped or skipped, upright and turned: nothing lands outside the
// target or the clip, and what lies inside both is drawn.
TEST(SoftRaster, NothingIsWrittenOutsideTheTargetOrTheClip) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Page page = Numbered(8, 8);
  auto turned = [](float cx, float cy, float r) {
    return Quad({Vec2{cx, cy - r}, Vec2{cx + r, cy}, Vec2{cx, cy + r}, Vec2{cx - r, cy}});
  };
  struct Case {
    const char* name;
    QuadBatch quads;
    bool drawsInside;  // pixels in the clip are drawn
  } cases[] = {
      {"over every edge", Box(-5, -5, 25, 20), true},
      {"huge", Box(-1e30f, -1e30f, 1e30f, 1e30f), true},
      {"turned over every edge", turned(8, 6, 30), true},
      {"wholly to the left", Box(-9, 2, -1, 8), false},
      {"wholly above", Box(2, 12, 8, 40), false},
      {"turned, wholly below", turned(8, -20, 6), false},
      {"turned, absurdly far", turned(1e12f, 6, 2e12f), false},
      {"not numbers", Box(nan, 0, 10, 10), false},
      {"infinite", Box(0, 0, inf, 10), false},
      {"turned, not numbers", Quad({Vec2{0, 0}, Vec2{5, nan}, Vec2{9, 9}, Vec2{0, 9}}), false},
      {"no width", Box(4, 0, 4, 10), false},
      {"all corners in one point", Quad({Vec2{3.5f, 3.5f}, Vec2{3.5f, 3.5f}, Vec2{3.5f, 3.5f}, Vec2{3.5f, 3.5f}}),
       false},
      {"texture coordinates not numbers", Box(0, 0, 16, 12, {nan, nan, inf, -inf}), true},
  };
  const PixelClip clips[] = {{0, 0, 16, 12}, {3, 2, 11, 9}, {-50, -50, 500, 500}};
  for (const Case& c : cases)
    for (const PixelClip& clip : clips)
      for (QuadMode mode : {QuadMode::Copy, QuadMode::Fade, QuadMode::Tint}) {
        Frame f(16, 12);
        Draw(f, c.quads, page, mode, 255, clip);
        int outside = 0, drawnInside = 0, inside = 0;
        for (int y = 0; y < f.h; ++y)
          for (int x = 0; x < f.w; ++x) {
            const bool in = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
            const bool drawn = f.At(x, y) != kBlack;
            outside += !in && drawn;
            inside += in;
            drawnInside += in && drawn;
          }
        EXPECT_EQ(f.GuardsChanged(), 0) << c.name;
        EXPECT_EQ(outside, 0) << c.name << " clipped to " << clip.x0 << "," << clip.y0;
        EXPECT_EQ(drawnInside, c.drawsInside ? inside : 0) << c.name << " clipped to " << clip.x0 << "," << clip.y0;
      }
}

// A target without pixels or with channels that are not three bytes takes nothing.
TEST(SoftRaster, AnUnusableTargetIsRefused) {
  Frame f(4, 4);
  PixelTarget noPixels = f.Target();
  noPixels.pixels = nullptr;
  PixelTarget shortPitch = f.Target();
  shortPitch.pitch = 3;
  PixelTarget sameByte = f.Target();
  sameByte.greenShift = sameByte.redShift;
  PixelTarget oddShift = f.Target();
  oddShift.blueShift = 12;
  SoftRaster r;
  for (const PixelTarget& t : {noPixels, shortPitch, sameByte, oddShift}) EXPECT_FALSE(r.Begin(t, {0, 0, 4, 4}));
  EXPECT_FALSE(r.Begin(f.Target(), {2, 2, 2, 4})) << "an empty clip";
  const QuadBatch b = Box(0, 0, 4, 4);
  r.Draw(b.vertices().data(), 1, Solid(0xffffffffu).View(), QuadMode::Copy, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(f.At(x, y), kBlack);
}

}  // namespace
}  // namespace sv::render
