// The CPU sprite renderer end to end without GL: a frame built from a draw
// list, letterboxed into targets of other shapes, in the target's channel
// order, with the clear left out where the opaque backdrop covers all.
#include <gtest/gtest.h>

#include <vector>
#include "desktop/render_fixtures.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "render/soft_renderer.h"
#include "render/guarded_frame.h"

namespace sv::render {
namespace {

using test::Rgba;
using test::kGuard;
constexpr uint32_t kMagenta = 0xffff00ffu;

// A target inside guard pixels, magenta where nothing was drawn.
struct Frame : test::GuardedFrame {
  Frame(int w, int h) : GuardedFrame(w, h, kMagenta) {}
};

// A canvas image over the whole 9:16 view, and a smaller one over it.
DrawUI Image(SpriteId sprite, Vec2 centre, Vec2 size, Color tint = {1, 1, 1, 1}, int layer = 0) {
  return {DrawUI::Image, sprite, nullptr, centre, size, tint, 1, 0, 0, false, layer};
}

class SoftRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images_.push_back(test::Numbered("backdrop", 9, 16));
    images_.push_back(test::Solid("veil", 2, 2, Rgba(255, 255, 255, 128)));
    std::vector<const SpriteImage*> ptrs;
    for (auto& i : images_) ptrs.push_back(&i);
    renderer_.SetAtlas(BuildAtlas(ptrs, 64), {});
    list_.ui = {Image(0, {0, 0}, {kCanvasWidth, kCanvasHeight})};
  }
  std::vector<SpriteImage> images_;
  SoftRenderer renderer_;
  DrawList list_;
};

// In a target of exactly 9:16 the backdrop's texels land one for one, top
// row first, and cover it: no clear. With shortcuts off it is cleared first.
TEST_F(SoftRendererTest, TheViewFillsATargetOfItsShape) {
  Frame f(9, 16);
  renderer_.Draw(list_, f.Target());
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9; ++x) wrong += f.At(x, y) != images_[0].rgba[static_cast<size_t>(y * 9 + x)];
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(f.GuardsChanged(), 0);
  EXPECT_FALSE(renderer_.lastFrame().cleared);
  EXPECT_EQ(renderer_.lastFrame().drawCalls, 1);
  EXPECT_EQ(renderer_.lastFrame().quads, 1);
  EXPECT_EQ(renderer_.lastFrame().opaqueQuads, 1);

  renderer_.SetShortcuts(false);
  renderer_.Draw(list_, f.Target());
  EXPECT_TRUE(renderer_.lastFrame().cleared);
  EXPECT_EQ(renderer_.lastFrame().opaqueQuads, 0);
  wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9; ++x) wrong += f.At(x, y) != images_[0].rgba[static_cast<size_t>(y * 9 + x)];
  EXPECT_EQ(wrong, 0) << "blended over black, opaque texels are the same";
}

// A wider target: black bars left and right, and a picture reaching past
// the view (a ship entering from the side) is cut at the view's edge.
TEST_F(SoftRendererTest, BarsStayBlackAndNothingReachesIntoThem) {
  list_.ui.push_back(Image(1, {0, 0}, {kCanvasWidth * 3, kCanvasHeight / 2}, {1, 1, 1, 1}, 1));
  Frame f(30, 16);  // the view: 9 x 16 from column 10
  renderer_.Draw(list_, f.Target());
  EXPECT_EQ(renderer_.view(), (PixelRect{10, 0, 9, 16}));
  EXPECT_TRUE(renderer_.lastFrame().cleared);
  EXPECT_EQ(renderer_.lastFrame().drawCalls, 2);
  int barsDrawn = 0, viewUndrawn = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool view = x >= 10 && x < 19;
      if (!view) barsDrawn += f.At(x, y) != 0xff000000u;
      else viewUndrawn += f.At(x, y) == kMagenta || f.At(x, y) == 0xff000000u;
    }
  EXPECT_EQ(barsDrawn, 0);
  EXPECT_EQ(viewUndrawn, 0);
  EXPECT_EQ(f.GuardsChanged(), 0);
  // The veil's rows (the middle half) are the backdrop half-blended with white.
  const uint32_t under = images_[0].rgba[static_cast<size_t>(8 * 9 + 4)], over = f.At(14, 8);
  EXPECT_GT(over & 0xffu, under & 0xffu);
  EXPECT_EQ(f.At(14, 0), images_[0].rgba[4]) << "above the veil";

  // A taller target: bars above and below.
  Frame tall(9, 30);
  renderer_.Draw(list_, tall.Target());
  EXPECT_EQ(renderer_.view(), (PixelRect{0, 7, 9, 16}));
  int drawnOutside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 9; ++x)
      if (y < 7 || y >= 23) drawnOutside += tall.At(x, y) != 0xff000000u;
  EXPECT_EQ(drawnOutside, 0);
  EXPECT_EQ(tall.At(0, 7), images_[0].rgba[0]) << "the view's top left";
  EXPECT_EQ(tall.GuardsChanged(), 0);
}

// The pages are turned into the target's channel order: red where the
// target keeps red, whichever order it asks for, one after the other.
TEST_F(SoftRendererTest, PixelsComeInTheTargetsChannelOrder) {
  const uint32_t rgba = images_[0].rgba[20];
  const uint32_t r = rgba & 0xffu, g = rgba >> 8 & 0xffu, b = rgba >> 16 & 0xffu;
  struct Order {
    int red, green, blue;
    uint32_t want;
  } orders[] = {
      {16, 8, 0, 0xff000000u | r << 16 | g << 8 | b},
      {0, 8, 16, 0xff000000u | b << 16 | g << 8 | r},
      {24, 16, 8, r << 24 | g << 16 | b << 8 | 0xffu},
      {16, 8, 0, 0xff000000u | r << 16 | g << 8 | b},
  };
  for (const Order& o : orders) {
    Frame f(9, 16);
    renderer_.Draw(list_, f.Target(o.red, o.green, o.blue));
    EXPECT_EQ(f.At(20 % 9, 20 / 9), o.want) << "red at " << o.red;
  }
}

// Nothing to draw into: nothing drawn, no fault.
TEST_F(SoftRendererTest, AnEmptyTargetIsLeftAlone) {
  Frame f(4, 4);
  PixelTarget none = f.Target();
  none.width = 0;
  renderer_.Draw(list_, none);
  EXPECT_EQ(renderer_.lastFrame().drawCalls, 0);
  PixelTarget odd = f.Target(0, 0, 16);
  renderer_.Draw(list_, odd);
  EXPECT_EQ(renderer_.lastFrame().drawCalls, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(f.At(x, y), kMagenta);
}

}  // namespace
}  // namespace sv::render
