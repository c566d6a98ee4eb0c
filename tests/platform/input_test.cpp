// Touch phases, the back key, taps on controls and the camera's projection.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/data.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    svtest::Events().clear();
    svtest::RegisterProbe();
  }
  void TearDown() override { Engine::Reset(); }
  std::vector<TouchPhase> phases;
  void Frame() {
    Engine::Frame(1 / 60.f);
    if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
  }
};

TEST_F(InputTest, TouchZeroGoesThroughItsPhases) {
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Input::PointerDown({100, 100});
  Frame();
  Input::PointerMove({110, 100});
  Frame();
  Frame();
  Input::PointerMove({120, 100});
  Input::PointerUp({120, 100});
  Frame();
  Frame();
  Frame();
  using P = TouchPhase;
  std::vector<P> want{P::Began, P::Moved, P::Stationary, P::Moved, P::Ended};
  EXPECT_EQ(phases, want);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillBeginsAndEnds) {
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  Input::PointerDown({100, 100});
  Input::PointerUp({100, 100});
  Frame();
  Frame();
  using P = TouchPhase;
  EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Ended}));
}

// A press and a drag that both land between two frames (a quick flick, or a
// slow frame): the touch begins where the finger went down, and the travel
// comes as a move in the next frame, so none of it is lost.
TEST_F(InputTest, ADragInThePressFrameKeepsItsTravel) {
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  Input::PointerDown({100, 100});
  Input::PointerMove({130, 100});
  Input::PointerMove({160, 120});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 100));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(160, 120));
  Frame();
  using P = TouchPhase;
  EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Stationary}));
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  Input::BackKey();
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
}

TEST_F(InputTest, TapOnAButtonCallsItsBoundMethod) {
  SceneManager::Register("S", [] {
    Loader l;
    l.Build(svtest::ProbeDesc("target"), nullptr);
    l.Build(json{{"name", "btn"}, {"pos", {100, -200}}, {"rect", {80, 40}}, {"button", "@target.Ping"}}, nullptr);
    l.Resolve();
  });
  Engine::Boot("S");
  Vec2 on = UI::CanvasToScreen({100, -200});
  Vec2 off = UI::CanvasToScreen({0, 0});
  Input::PointerDown(off);
  Input::PointerUp(off);
  Frame();
  Frame();
  EXPECT_EQ(std::count(svtest::Events().begin(), svtest::Events().end(), "target.Ping"), 0);
  Input::PointerDown(on);
  Input::PointerUp(on);
  Frame();
  Frame();
  EXPECT_EQ(std::count(svtest::Events().begin(), svtest::Events().end(), "target.Ping"), 1);
}

TEST_F(InputTest, TogglesOfAGroupShowOppositeStates) {
  SceneManager::Register("S", [] {
    Loader l;
    l.Build(svtest::ProbeDesc("target"), nullptr);
    l.Build(json{{"name", "on"}, {"pos", {-100, 0}}, {"rect", {60, 60}},
                 {"toggle", {{"on", true}, {"group", "g"}, {"onTurnedOn", "@target.Ping"}}}}, nullptr);
    l.Build(json{{"name", "off"}, {"pos", {100, 0}}, {"rect", {60, 60}},
                 {"toggle", {{"on", false}, {"group", "g"}, {"onTurnedOn", "@target.Deactivate"}}}}, nullptr);
    l.Resolve();
  });
  Engine::Boot("S");
  Vec2 p = UI::CanvasToScreen({100, 0});
  Input::PointerDown(p);
  Input::PointerUp(p);
  Frame();
  Frame();
  EXPECT_FALSE(FindObject("on")->GetComponent<UIToggle>()->isOn);
  EXPECT_TRUE(FindObject("off")->GetComponent<UIToggle>()->isOn);
  EXPECT_FALSE(FindObject("target")->activeSelf());
}

TEST_F(InputTest, ScreenToWorldHonoursTheLetterbox) {
  SceneManager::Register("S", [] {
    Loader l;
    l.Build(json{{"name", "cam"}, {"pos", {0, 0, -10}}, {"camera", {{"size", 6}}}}, nullptr);
    l.Resolve();
  });
  Engine::Boot("S");
  Screen::SetSize(1000, 960);  // wider than 9:16: bars left and right
  Screen::Rect r = Screen::viewRect();
  EXPECT_FLOAT_EQ(r.w, 540);
  EXPECT_FLOAT_EQ(r.x, 230);
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  Vec3 centre = cam->ScreenToWorldPoint({500, 480, 10});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
  EXPECT_NEAR(centre.z, 0, 1e-4) << "a touch lands on the plane z = 0";
  Vec3 corner = cam->ScreenToWorldPoint({230 + 540, 960, 10});
  EXPECT_NEAR(corner.x, 6 * 9.0f / 16.0f, 1e-4);
  EXPECT_NEAR(corner.y, 6, 1e-4);
  Vec2 back = cam->WorldToScreenPoint({1, 2, 0});
  Vec3 again = cam->ScreenToWorldPoint({back.x, back.y, 10});
  EXPECT_NEAR(again.x, 1, 1e-4);
  EXPECT_NEAR(again.y, 2, 1e-4);
}


TEST_F(InputTest, PressWhileTouchingEndsTheOldTouchAndBeginsANewOne) {
  // A release the backend never saw (the pointer let go outside the window).
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  Input::PointerDown({100, 100});
  Frame();
  Input::PointerDown({200, 200});
  Frame();
  Frame();
  Input::PointerMove({210, 200});
  Frame();
  Input::PointerUp({210, 200});
  Frame();
  Frame();
  using P = TouchPhase;
  std::vector<P> want{P::Began, P::Canceled, P::Began, P::Moved, P::Ended};
  EXPECT_EQ(phases, want);
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
