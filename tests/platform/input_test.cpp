// Touch phases, the back key, taps on controls and the camera's projection.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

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
  // (Kept in the view's units, a place comes back in pixels within a rounding.)
  Frame();
  EXPECT_LT((Input::GetTouch(0).position - Vec2(100, 100)).Length(), 1e-3f);
  Frame();
  EXPECT_LT((Input::GetTouch(0).position - Vec2(160, 120)).Length(), 1e-3f);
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

// The frame tap (a replay's recorder) sees each event once, at the start of
// the frame it was fed before, in view units; fed again before the same
// frames, the events make the same touch.
TEST_F(InputTest, TheFrameTapSeesWhatWasFedAndFeedingItAgainMakesTheSameTouch) {
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  Screen::SetSize(1000, 960);  // bars left and right: view units are not pixels
  std::vector<std::pair<float, std::vector<FedInput>>> seen;
  Input::SetFrameTap([&](float dt, const std::vector<FedInput>& fed) { seen.push_back({dt, fed}); });
  using K = FedInput::Kind;
  Input::PointerDown({230, 0});  // the view's bottom left corner
  Engine::Frame(0.02f);
  Input::PointerMove({500, 480});  // its centre
  Input::PointerMove({770, 960});  // its top right corner
  Input::BackKey();
  Engine::Frame(1 / 60.f);
  Engine::Frame(1 / 60.f);
  Input::PointerUp({770, 960});
  Engine::Frame(1 / 60.f);
  Input::SetFrameTap(nullptr);
  Engine::Frame(1 / 60.f);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, 0.02f);
  EXPECT_EQ(seen[0].second, (std::vector<FedInput>{{K::TouchDown, 0, {-1, -1}}}));
  EXPECT_EQ(seen[1].second, (std::vector<FedInput>{{K::TouchMove, 0, {0, 0}}, {K::TouchMove, 0, {1, 1}}, {K::Back, 0, {}}}));
  EXPECT_TRUE(seen[2].second.empty());
  EXPECT_EQ(seen[3].second, (std::vector<FedInput>{{K::TouchUp, 0, {1, 1}}}));

  // Played again in another window: the same phases, the same view positions.
  std::vector<std::pair<TouchPhase, Vec2>> first, again;
  for (auto* out : {&first, &again}) {
    Engine::Reset();
    SceneManager::Register("S", [] {});
    Engine::Boot("S");
    Screen::SetSize(out == &first ? 1000 : 333, 960);
    for (const auto& [dt, fed] : seen) {
      for (const FedInput& e : fed) Input::Feed(e);
      Engine::Frame(dt);
      if (Input::touchCount() > 0) out->push_back({Input::GetTouch(0).phase, Input::GetTouch(0).view});
    }
  }
  Screen::SetSize(540, 960);
  using P = TouchPhase;
  EXPECT_EQ(first, (std::vector<std::pair<P, Vec2>>{{P::Began, {-1, -1}}, {P::Moved, {1, 1}}, {P::Stationary, {1, 1}},
                                                    {P::Ended, {1, 1}}}));
  EXPECT_EQ(again, first);
}

// Keys and the pads' stick reach the frame tap too (a stick only when it
// moved), and fed again they steer the same, frame for frame: a stick pushed
// past the rim is kept on it, and what was kept is kept as it is when fed again.
TEST_F(InputTest, KeysAndTheStickReachTheFrameTapAndFedAgainSteerTheSame) {
  using K = FedInput::Kind;
  std::vector<std::vector<FedInput>> first, again;
  std::vector<Vec2> axesFirst, axesAgain;
  auto play = [&](const std::function<void(int)>& feed, std::vector<std::vector<FedInput>>& taps,
                  std::vector<Vec2>& axes) {
    Engine::Reset();
    SceneManager::Register("S", [] {});
    Engine::Boot("S");
    Input::SetFrameTap([&](float, const std::vector<FedInput>& fed) { taps.push_back(fed); });
    for (int frame = 0; frame < 6; ++frame) {
      feed(frame);
      Engine::Frame(1 / 60.f);
      axes.push_back(Input::MoveAxis());
    }
    Input::SetFrameTap(nullptr);
  };
  play(
      [](int frame) {
        if (frame == 1) {
          Input::ControlDown(Control::Left);
          Input::SetStick({3, 4});  // past the rim
          Input::SetStick({3, 4});  // the same again: nothing new
        }
        if (frame == 2) Input::SetStick({0.2f, 0.7f});
        if (frame == 3) {
          Input::ControlUp(Control::Left);
          Input::ControlDown(Control::Bomb);
          Input::ControlUp(Control::Bomb);  // pressed and let go between two frames
          Input::SetStick({std::nanf(""), 0});
        }
        if (frame == 4) Input::ControlDown(static_cast<Control>(kControlCount));  // none of ours
      },
      first, axesFirst);
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(first[1].size(), 2u);
  EXPECT_EQ(first[1][0], (FedInput{K::ControlDown, 0, {}, Control::Left}));
  EXPECT_EQ(first[1][1].kind, K::Stick);
  EXPECT_LE(first[1][1].view.Length(), 1.0f);
  EXPECT_NEAR(first[1][1].view.x, 0.6f, 1e-6f);
  EXPECT_NEAR(first[1][1].view.y, 0.8f, 1e-6f);
  EXPECT_EQ(first[2], (std::vector<FedInput>{{K::Stick, 0, {0.2f, 0.7f}}}));
  EXPECT_EQ(first[3], (std::vector<FedInput>{{K::ControlUp, 0, {}, Control::Left},
                                            {K::ControlDown, 0, {}, Control::Bomb},
                                            {K::ControlUp, 0, {}, Control::Bomb},
                                            {K::Stick, 0, {0, 0}}}));
  EXPECT_TRUE(first[4].empty());
  EXPECT_EQ(axesFirst[0], Vec2{});
  EXPECT_EQ(axesFirst[4], Vec2{});

  play([&](int frame) { for (const FedInput& e : first[static_cast<size_t>(frame)]) Input::Feed(e); }, again, axesAgain);
  EXPECT_EQ(again, first);
  EXPECT_EQ(axesAgain, axesFirst);
}

TEST_F(InputTest, EventsThatNoTouchCanMakeAreDropped) {
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  std::vector<FedInput> tapped;
  Input::SetFrameTap([&](float, const std::vector<FedInput>& fed) { tapped = fed; });
  using K = FedInput::Kind;
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  for (FedInput e : {FedInput{K::TouchDown, 1, {0, 0}}, FedInput{K::TouchDown, 0, {nan, 0}},
                       FedInput{K::TouchDown, 0, {0, -inf}}, FedInput{K::TouchMove, -3, {0, 0}}})
    Input::Feed(e);
  Engine::Frame(1 / 60.f);
  Input::SetFrameTap(nullptr);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(tapped.empty());
}

}  // namespace
