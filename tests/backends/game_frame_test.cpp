// The frame every backend runs: input in, the engine's frame, the draw out.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "backends/common/game_frame.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/harness.h"

using namespace sv;

namespace {

class GameFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    SceneManager::Register("S", [] {});
    Engine::Boot("S");
  }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(GameFrameTest, APausedFrameKeepsTheInputAndTheClockButStillDraws) {
  int draws = 0;
  DrawFn draw = [&](const DrawList&) { ++draws; };
  std::vector<InputEvent> press = {{InputEvent::PointerDown, {10, 20}}};
  const int framesBefore = Time::frameCount();
  const float timeBefore = Time::time();
  int before = 0;
  const std::function<void()> beforeEngine = [&] { ++before; };
  GameFrame({.input = press, .dt = 0.25f, .run = false, .screenW = 300, .screenH = 400, .beforeEngine = &beforeEngine},
            draw);
  EXPECT_EQ(draws, 1) << "a paused game is still shown";
  EXPECT_EQ(before, 0) << "no engine frame, nothing to prepare for";
  EXPECT_EQ(Time::frameCount(), framesBefore);
  EXPECT_EQ(Time::time(), timeBefore);
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_EQ(Screen::height(), 400);
  EXPECT_EQ(Input::touchCount(), 0);

  // Running again, what came in while paused is this frame's input; what is
  // queued just before the engine's frame (the automatic player) joins it.
  std::vector<InputEvent> drag = {{InputEvent::PointerMove, {15, 30}}};
  const std::function<void()> backKey = [] { Input::BackKey(); };
  GameFrame({.input = drag, .dt = 1 / 60.f, .beforeEngine = &backKey}, nullptr);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // (Kept in the view's units, a place comes back in pixels within a rounding.)
  EXPECT_LT((Input::GetTouch(0).position - Vec2(10, 20)).Length(), 1e-3f) << "the touch begins where the finger went down";
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  EXPECT_EQ(Screen::width(), 300) << "a frame without a size leaves the screen alone";

  std::vector<InputEvent> lift = {{InputEvent::PointerUp, {15, 30}}};
  GameFrame({.input = lift, .dt = 1 / 60.f}, nullptr);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved) << "the move of the press frame comes now";
  EXPECT_LT((Input::GetTouch(0).position - Vec2(15, 30)).Length(), 1e-3f);
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  GameFrame({.dt = 1 / 60.f}, nullptr);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
