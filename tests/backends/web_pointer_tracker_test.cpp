// The browser's touches and mouse as touch 0.
#include <gtest/gtest.h>

#include <vector>

#include "backends/web/pointer_tracker.h"

using namespace sv;
using namespace sv::web;
using Kind = PointerTracker::TouchKind;

namespace {

// A canvas laid out at 270 x 480 CSS pixels on a screen of 2 pixels per CSS pixel.
const CanvasSize kCanvas{270, 480, 540, 960};

std::vector<InputEvent> Touch(PointerTracker& t, Kind kind, std::vector<TouchPoint> points, double ms = 0) {
  std::vector<InputEvent> out;
  t.Touch(kind, points, kCanvas, ms, out);
  return out;
}

TEST(WebPointerTracker, CssPixelsBecomeDrawablePixelsFromTheBottomLeft) {
  EXPECT_EQ(CssToScreen(0, 0, kCanvas), Vec2(0, 960));
  EXPECT_EQ(CssToScreen(270, 480, kCanvas), Vec2(540, 0));
  EXPECT_EQ(CssToScreen(135, 120, kCanvas), Vec2(270, 720));
  EXPECT_EQ(CssToScreen(10, 10, CanvasSize{}), Vec2(0, 0)) << "a canvas not laid out maps nothing";
}

TEST(WebPointerTracker, TheFirstFingerSteersUntilItLiftsAndNoOtherStealsIt) {
  PointerTracker t;
  EXPECT_EQ(Touch(t, Kind::Start, {{7, 135, 240, true}}),
            (std::vector<InputEvent>{{InputEvent::PointerDown, {270, 480}}}));
  // A second finger comes down and moves: touch 0 is still the first.
  EXPECT_TRUE(Touch(t, Kind::Start, {{7, 135, 240, false}, {9, 10, 10, true}}).empty());
  EXPECT_EQ(Touch(t, Kind::Move, {{7, 140, 240, true}, {9, 20, 20, true}}),
            (std::vector<InputEvent>{{InputEvent::PointerMove, {280, 480}}}));
  EXPECT_TRUE(Touch(t, Kind::End, {{7, 140, 240, false}, {9, 20, 20, true}}).empty());
  EXPECT_EQ(Touch(t, Kind::End, {{7, 150, 200, true}}),
            (std::vector<InputEvent>{{InputEvent::PointerUp, {300, 560}}}));
  EXPECT_FALSE(t.steering());
  // The next press, by any finger, is touch 0 again; a cancel ends it.
  EXPECT_EQ(Touch(t, Kind::Start, {{11, 0, 480, true}}).size(), 1u);
  EXPECT_TRUE(Touch(t, Kind::Cancel, {{12, 0, 0, true}}).empty()) << "not ours";
  EXPECT_EQ(Touch(t, Kind::Cancel, {{11, 0, 480, true}}), (std::vector<InputEvent>{{InputEvent::PointerCancel}}));
}

TEST(WebPointerTracker, AMouseDragIsTouchZeroButNotBesideOrJustAfterATouch) {
  PointerTracker t;
  std::vector<InputEvent> out;
  t.MouseMove(1, 1, kCanvas, out);
  t.MouseDown(10, 10, 2, kCanvas, 0, out);  // the right button does not steer
  EXPECT_TRUE(out.empty());
  t.MouseDown(0, 0, 0, kCanvas, 0, out);
  t.MouseMove(-20, 500, kCanvas, out);  // off the canvas: the drag goes on
  t.MouseUp(-20, 500, 0, kCanvas, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{{InputEvent::PointerDown, {0, 960}},
                                          {InputEvent::PointerMove, {-40, -40}},
                                          {InputEvent::PointerUp, {-40, -40}}}));

  // The mouse events a phone makes up after a tap are not a second press.
  out.clear();
  Touch(t, Kind::Start, {{1, 5, 5, true}}, 5000);
  Touch(t, Kind::End, {{1, 5, 5, true}}, 5100);
  t.MouseDown(5, 5, 0, kCanvas, 5150, out);
  t.MouseUp(5, 5, 0, kCanvas, out);
  EXPECT_TRUE(out.empty());
  t.MouseDown(5, 5, 0, kCanvas, 5100 + PointerTracker::kMouseAfterTouchMs, out);
  EXPECT_EQ(out.size(), 1u) << "a real click a while later steers";

  // A finger coming down takes over from the mouse.
  out = Touch(t, Kind::Start, {{2, 0, 0, true}}, 9000);
  EXPECT_EQ(out, (std::vector<InputEvent>{{InputEvent::PointerCancel}, {InputEvent::PointerDown, {0, 960}}}));
}

TEST(WebPointerTracker, APageThatGoesAwayCancelsTheTouch) {
  PointerTracker t;
  Touch(t, Kind::Start, {{3, 1, 1, true}});
  std::vector<InputEvent> out;
  t.Lost(out);
  t.Lost(out);
  EXPECT_EQ(out, (std::vector<InputEvent>{{InputEvent::PointerCancel}}));
  EXPECT_TRUE(Touch(t, Kind::Move, {{3, 2, 2, true}}).empty()) << "the old finger no longer steers";
}

}  // namespace
