// The first translucent picture over the backdrop, cut out of it and mixed
// into it: every point of the backdrop is drawn once, by a cut quad or a
// mixed one, with the texels the batch gave it there.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "render/backdrop_overlay.h"

namespace sv::render {
namespace {

struct Rect {
  float x0, y0, x1, y1;
  bool Has(float x, float y) const { return x >= std::min(x0, x1) && x < std::max(x0, x1) && y >= std::min(y0, y1) && y < std::max(y0, y1); }
};

// Corners bottom-left, bottom-right, top-right, top-left of the picture; a
// rect given right to left is mirrored, and `turned` swaps the corners round
// a quarter turn.
void Add(QuadBatch& b, Rect r, int page, std::array<float, 4> uv, bool opaque, uint32_t rgba = 0xffffffffu,
         bool turned = false) {
  std::array<Vec2, 4> c{Vec2{r.x0, r.y0}, Vec2{r.x1, r.y0}, Vec2{r.x1, r.y1}, Vec2{r.x0, r.y1}};
  if (turned) c = {c[1], c[2], c[3], c[0]};
  b.Add(c, page, uv, rgba, opaque, (rgba & 0xffffffu) == 0xffffffu);
}

// What the batch puts at a point: the texel of a quad's picture there, by
// its corners (u along x, v along y for an upright quad).
struct Texel {
  float u, v;
};
template <class V>
std::optional<Texel> At(const std::vector<V>& quads, float x, float y, bool over = false) {
  std::optional<Texel> found;
  for (size_t q = 0; q + 3 < quads.size(); q += 4) {
    const V& a = quads[q];
    const V& c = quads[q + 2];
    if (!Rect{a.x, a.y, c.x, c.y}.Has(x, y)) continue;
    float tx = (x - a.x) / (c.x - a.x), ty = (y - a.y) / (c.y - a.y);
    if constexpr (requires { a.ou; }) {
      if (over) {
        found = Texel{a.ou + tx * (c.ou - a.ou), a.ov + ty * (c.ov - a.ov)};
        continue;
      }
    }
    found = Texel{a.u + tx * (c.u - a.u), a.v + ty * (c.v - a.v)};
  }
  return found;
}

// Quads of the batch: the first `opaque` ones and the overlay after them.
std::vector<Vertex> Quads(const QuadBatch& b, int from, int count) {
  return {b.vertices().begin() + from * 4, b.vertices().begin() + (from + count) * 4};
}

struct Case {
  const char* what;
  std::vector<Rect> backdrop;
  Rect overlay;
  bool mirrored = false, turnedOverlay = false, turnedBackdrop = false, otherPage = false;
  bool merges = true;
};

TEST(BackdropOverlay, EveryPointOfTheBackdropIsDrawnOnceWithItsTexels) {
  const std::vector<Rect> strips{{-10, -20, 110, 90}, {-10, 90, 110, 200}};  // a 100 x 160 drawable
  const Case cases[] = {
      {"inside one strip", strips, {20, 10, 60, 50}},
      {"across both strips", strips, {30, 60, 80, 130}},
      {"past the drawable's left edge and the strips' bottom", strips, {-40, -30, 40, 20}},
      {"mirrored", strips, {70, 30, 20, 120}, true},
      {"over no backdrop", strips, {300, 300, 340, 340}, false, false, false, false, false},
      {"turned a quarter", strips, {20, 10, 60, 50}, false, true, false, false, false},
      {"over a turned backdrop quad", strips, {20, 10, 60, 50}, false, false, true, false, false},
      {"on another page", strips, {20, 10, 60, 50}, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuadBatch batch;
    for (size_t i = 0; i < c.backdrop.size(); ++i) {
      const float v0 = 0.1f * static_cast<float>(i);
      Add(batch, c.backdrop[i], 0, {0.0f, v0, 0.5f, v0 + 0.1f}, true, 0xffffffffu, c.turnedBackdrop && i == 1);
    }
    Add(batch, c.overlay, c.otherPage ? 1 : 0, {0.6f, 0.2f, 0.9f, 0.5f}, false, 0x99ffffffu, c.turnedOverlay);
    Add(batch, {0, 0, 8, 8}, 0, {0.9f, 0.9f, 1, 1}, false);  // a ship after it
    BackdropOverlay out;
    ASSERT_EQ(MergeFirstOverlay(batch, out), c.merges);
    if (!c.merges) continue;
    EXPECT_EQ(out.call, 1) << "the overlay opens the first blended call";
    EXPECT_EQ(out.tint, 0x99ffffffu);
    const std::vector<Vertex> backdrop = Quads(batch, 0, static_cast<int>(c.backdrop.size()));
    const std::vector<Vertex> overlay = Quads(batch, static_cast<int>(c.backdrop.size()), 1);
    int mixedPoints = 0;
    for (float y = -19.63f; y < 200; y += 1.71f)
      for (float x = -9.77f; x < 110; x += 1.37f) {
        std::optional<Texel> want = At(backdrop, x, y), cut = At(out.backdrop, x, y), mixed = At(out.mixed, x, y);
        ASSERT_TRUE(want.has_value());
        ASSERT_NE(cut.has_value(), mixed.has_value()) << "at " << x << ", " << y;
        const Texel got = cut ? *cut : *mixed;
        EXPECT_NEAR(got.u, want->u, 1e-5f) << x << ", " << y;
        EXPECT_NEAR(got.v, want->v, 1e-5f) << x << ", " << y;
        std::optional<Texel> over = At(overlay, x, y);
        EXPECT_EQ(over.has_value(), mixed.has_value()) << "mixed where the overlay is, at " << x << ", " << y;
        if (over && mixed) {
          ++mixedPoints;
          Texel o = *At(out.mixed, x, y, true);
          EXPECT_NEAR(o.u, over->u, 1e-5f) << x << ", " << y;
          EXPECT_NEAR(o.v, over->v, 1e-5f) << x << ", " << y;
        }
      }
    EXPECT_GT(mixedPoints, 100);
  }
}

// A backdrop of many small tiles under the overlay would be mixed in more
// quads than one call holds: it is drawn as it is.
TEST(BackdropOverlay, ABackdropCutIntoMoreThanACallHoldsIsLeftWhole) {
  for (int rows : {40, 170}) {
    QuadBatch batch;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 100; ++x)
        Add(batch, {x * 1.0f, y * 1.0f, x + 1.0f, y + 1.0f}, 0, {0, 0, 1, 1}, true);
    // Over every tile: each is mixed, in one quad.
    Add(batch, {0.5f, 0.5f, 99.5f, rows - 0.5f}, 0, {0, 0, 1, 1}, false, 0x99ffffffu);
    BackdropOverlay out;
    EXPECT_EQ(MergeFirstOverlay(batch, out), rows * 100 <= QuadBatch::kMaxQuadsPerCall) << rows << " rows";
  }
}

TEST(BackdropOverlay, NeedsABackdropAndATranslucentPictureAfterIt) {
  QuadBatch onlyBackdrop, onlyPictures;
  Add(onlyBackdrop, {0, 0, 100, 100}, 0, {0, 0, 1, 1}, true);
  Add(onlyPictures, {0, 0, 100, 100}, 0, {0, 0, 1, 1}, false);
  BackdropOverlay out;
  EXPECT_FALSE(MergeFirstOverlay(onlyBackdrop, out));
  EXPECT_FALSE(MergeFirstOverlay(onlyPictures, out));
  EXPECT_FALSE(MergeFirstOverlay(QuadBatch{}, out));
  EXPECT_TRUE(out.backdrop.empty() && out.mixed.empty());
}

}  // namespace
}  // namespace sv::render
