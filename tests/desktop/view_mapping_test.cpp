// The letterboxed 9:16 view and the mappings of world and canvas units into
// drawable pixels.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/ui.h"
#include "render/view_mapping.h"

namespace sv::render {
namespace {

struct FitCase {
  int w, h;
  PixelRect want;
};

TEST(FitAspect, CentresTheLargestNineBySixteenRectOnWholePixels) {
  const FitCase cases[] = {
      {540, 960, {0, 0, 540, 960}},     // exactly 9:16
      {800, 800, {175, 0, 450, 800}},   // square: bars left and right
      {1920, 1080, {656, 0, 608, 1080}},  // landscape: 607.5 rounds up
      {450, 1000, {0, 100, 450, 800}},  // tall: bars above and below
      {1, 1, {0, 0, 1, 1}},             // never empty for a drawable that is not
      {0, 960, {0, 0, 0, 0}},
      {540, -5, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    PixelRect r = FitAspect(c.w, c.h, 9.0f / 16.0f);
    EXPECT_EQ(r, c.want) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(FitAspect, NeverStretchesAndStaysInsideTheDrawable) {
  for (int w = 1; w < 700; w += 37)
    for (int h = 1; h < 900; h += 41) {
      PixelRect r = FitAspect(w, h, 9.0f / 16.0f);
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.w, w);
      ASSERT_LE(r.y + r.h, h);
      // One side fills the drawable; the other is within a pixel of 9:16.
      ASSERT_TRUE(r.w == w || r.h == h) << w << "x" << h;
      ASSERT_NEAR(r.w, r.h * 9.0 / 16.0, 1.0) << w << "x" << h;
      // Bars split evenly, to the pixel.
      ASSERT_LE(std::abs((w - r.x - r.w) - r.x), 1);
      ASSERT_LE(std::abs((h - r.y - r.h) - r.y), 1);
    }
}

TEST(ViewMapping, WorldCameraCentreAndHalfHeightLandOnTheView) {
  PixelRect view{175, 0, 450, 800};
  PointMapping m = WorldToPixels(view, {1, -2}, 8);
  Vec2 centre = m.Apply({1, -2});
  EXPECT_FLOAT_EQ(centre.x, 400);
  EXPECT_FLOAT_EQ(centre.y, 400);
  Vec2 top = m.Apply({1, 6});  // camera y + half-height
  EXPECT_FLOAT_EQ(top.y, 800);
  Vec2 right = m.Apply({1 + 4.5f, -2});  // a 9:16 view 16 units tall is 9 wide
  EXPECT_FLOAT_EQ(right.x, 625);
  EXPECT_FLOAT_EQ(m.ApplyVector({1, 1}).x, m.ApplyVector({1, 1}).y) << "units are square";
}

TEST(ViewMapping, CanvasCornersLandOnTheViewCorners) {
  PixelRect view{0, 100, 450, 800};
  PointMapping m = CanvasToPixels(view, kCanvasWidth, kCanvasHeight);
  Vec2 bl = m.Apply({-270, -480}), tr = m.Apply({270, 480});
  EXPECT_FLOAT_EQ(bl.x, 0);
  EXPECT_FLOAT_EQ(bl.y, 100);
  EXPECT_FLOAT_EQ(tr.x, 450);
  EXPECT_FLOAT_EQ(tr.y, 900);
}

// Touches are mapped by the engine's view rectangle and drawn into ours: the
// two must agree or taps land beside the buttons.
TEST(ViewMapping, AgreesWithTheEngineScreenViewRect) {
  const int sizes[][2] = {{540, 960}, {800, 800}, {1920, 1080}, {450, 1000}, {1081, 1921}};
  for (auto [w, h] : sizes) {
    Screen::SetSize(w, h);
    Screen::Rect engine = Screen::viewRect();
    PixelRect ours = FitAspect(w, h, Screen::kAspect);
    EXPECT_NEAR(engine.x, ours.x, 0.5f) << w << "x" << h;
    EXPECT_NEAR(engine.y, ours.y, 0.5f) << w << "x" << h;
    EXPECT_NEAR(engine.w, ours.w, 1.0f) << w << "x" << h;
    EXPECT_NEAR(engine.h, ours.h, 1.0f) << w << "x" << h;
  }
}

}  // namespace
}  // namespace sv::render
