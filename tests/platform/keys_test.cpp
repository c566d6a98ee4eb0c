// Keys and pads as the engine reads them: the steering axis taken in once at
// the start of a frame, and controls pressed by shortcut keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/probe.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

int Count(const std::string& event) {
  return static_cast<int>(std::count(svtest::Events().begin(), svtest::Events().end(), event));
}

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    svtest::Events().clear();
    svtest::RegisterProbe();
  }
  void TearDown() override { Engine::Reset(); }
  // A scene of the given objects (descriptions), with probes "bomb" and "pause" to press.
  void Boot(std::vector<json> objects = {}) {
    SceneManager::Register("S", [objects] {
      Loader l;
      l.Build(svtest::ProbeDesc("bomb"), nullptr);
      l.Build(svtest::ProbeDesc("pause"), nullptr);
      for (const json& o : objects) l.Build(o, nullptr);
      l.Resolve();
    });
    Engine::Boot("S");
  }
  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Frame(1 / 60.f);
  }
  static json Shortcut(const char* name, const char* key, const char* call, int layer = 0) {
    return {{"name", name}, {"pos", {200, -400}}, {"rect", {100, 100}}, {"layer", layer},
            {"shortcut", key}, {"button", call}};
  }
};

TEST_F(Keys, HeldKeysAndTheStickMakeOneAxisNeverLongerThanOne) {
  Boot();
  using C = Control;
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<C> held;
    Vec2 stick, want;
  } cases[] = {
      {{C::Right}, {}, {1, 0}},
      {{C::Up}, {}, {0, 1}},
      {{C::Left, C::Down}, {}, {-d, -d}},  // a diagonal is no faster than straight
      {{C::Left, C::Right}, {}, {0, 0}},   // opposite keys cancel
      {{}, {0.3f, -0.4f}, {0.3f, -0.4f}},  // a half-tilted stick steers at half speed
      {{}, {3, 4}, {0.6f, 0.8f}},          // a stick reading past its rim is cut back to it
      {{C::Right}, {1, 0}, {1, 0}},        // key and stick together: still full speed at most
      {{C::Up}, {1, 0}, {d, d}},
      {{C::Bomb, C::Confirm}, {}, {0, 0}},  // not steering keys
      {{}, {NAN, 1}, {0, 0}},               // nonsense from a backend steers nowhere
  };
  for (const Case& c : cases) {
    for (C k : c.held) Input::ControlDown(k);
    Input::SetStick(c.stick);
    Frame();
    Vec2 a = Input::MoveAxis();
    EXPECT_NEAR(a.x, c.want.x, 1e-6f) << "case " << (&c - cases);
    EXPECT_NEAR(a.y, c.want.y, 1e-6f) << "case " << (&c - cases);
    EXPECT_TRUE(Input::usingKeys());
    for (C k : c.held) Input::ControlUp(k);
    Input::SetStick({});
    Frame();
    EXPECT_EQ(Input::MoveAxis(), Vec2{}) << "let go: the ship stops";
  }
}

TEST_F(Keys, AStickDeadZoneHoldsAPadAtRestStillAndRisesFromItWithoutAJump) {
  struct Case {
    Vec2 raw;
    float want;  // length after the zone
  } cases[] = {
      {{0, 0}, 0},     {{0.2f, 0}, 0},   {{0.15f, 0.15f}, 0},  // at rest, however it leans
      {{0.245f, 0}, 0.01f / 0.71f * 0.5f},                   // just out: nearly nothing, not a jump
      {{0.595f, 0}, 0.5f},  {{0, -0.595f}, 0.5f},              // half-way between the zone and full tilt
      {{0.95f, 0}, 1},      {{1, 0}, 1},      {{0.8f, 0.8f}, 1},
  };
  for (const Case& c : cases) {
    Vec2 out = Input::StickAfterDeadZone(c.raw);
    EXPECT_NEAR(out.Length(), c.want, 2e-3f) << c.raw.x << "," << c.raw.y;
    if (c.want > 0) {  // the direction is kept
      EXPECT_NEAR(out.x * c.raw.y - out.y * c.raw.x, 0, 1e-5f);
      EXPECT_GT(out.x * c.raw.x + out.y * c.raw.y, 0);
    }
  }
  // Creeping out of the zone, the output grows in small steps from zero.
  float last = 0;
  for (float r = 0; r <= 1.0f; r += 0.01f) {
    float v = Input::StickAfterDeadZone({r, 0}).x;
    EXPECT_LE(v - last, 0.02f) << "at " << r;
    EXPECT_GE(v, last);
    last = v;
  }
}

TEST_F(Keys, TheAxisIsTakenInOnlyAtTheStartOfAFrame) {
  Boot();
  Frame();
  Input::ControlDown(Control::Right);
  EXPECT_EQ(Input::MoveAxis(), Vec2{}) << "fed between frames: the game sees it from the next one";
  Frame();
  EXPECT_EQ(Input::MoveAxis(), Vec2(1, 0));
  // Pressed and let go between two frames: still one frame of steering.
  Input::ControlUp(Control::Right);
  Input::ControlDown(Control::Up);
  Input::ControlUp(Control::Up);
  Frame();
  EXPECT_EQ(Input::MoveAxis(), Vec2(0, 1));
  Frame();
  EXPECT_EQ(Input::MoveAxis(), Vec2{});
}

TEST_F(Keys, AKeyHeldThroughASceneChangeIsStillHeld) {
  Boot();
  Input::ControlDown(Control::Left);
  Frame();
  SceneManager::LoadScene("S");
  Frame(2);
  EXPECT_EQ(Input::MoveAxis(), Vec2(-1, 0));
  EXPECT_TRUE(Input::usingKeys());
  Input::ControlUp(Control::Left);
  Frame();
  EXPECT_EQ(Input::MoveAxis(), Vec2{});
}

TEST_F(Keys, ATouchMakesATouchPlayerAgainUntilTheNextKey) {
  Boot();
  EXPECT_FALSE(Input::usingKeys());
  Input::ControlDown(Control::Down);
  Frame();
  EXPECT_TRUE(Input::usingKeys());
  Input::PointerDown({100, 100});
  Frame();
  EXPECT_FALSE(Input::usingKeys()) << "even with a key still held";
  Frame(3);
  EXPECT_FALSE(Input::usingKeys());
  Input::ControlDown(Control::Bomb);
  Frame();
  EXPECT_TRUE(Input::usingKeys());
}

TEST_F(Keys, AShortcutPressesItsControlOncePerPressWhileShownAndUncovered) {
  Boot({Shortcut("BombButton", "bomb", "@bomb.Ping"), Shortcut("PauseButton", "pause", "@pause.Ping", 5)});
  Input::ControlDown(Control::Bomb);
  Frame(30);  // held for half a second
  EXPECT_EQ(Count("bomb.Ping"), 1);
  Input::ControlUp(Control::Bomb);
  Frame();
  Input::ControlDown(Control::Bomb);
  Input::ControlUp(Control::Bomb);
  Frame();
  EXPECT_EQ(Count("bomb.Ping"), 2) << "a press shorter than a frame counts too";
  Input::ControlDown(Control::Pause);
  Input::ControlUp(Control::Pause);
  Frame();
  EXPECT_EQ(Count("pause.Ping"), 1);
  EXPECT_EQ(Count("bomb.Ping"), 2) << "each key presses its own control";

  // A hidden control, or one a modal layer covers, is not pressed: as for a finger.
  FindObject("BombButton")->SetActive(false);
  Input::ControlDown(Control::Bomb);
  Input::ControlUp(Control::Bomb);
  Frame();
  EXPECT_EQ(Count("bomb.Ping"), 2);
  FindObject("BombButton")->SetActive(true);
  Input::SetModalLayer(10);
  Input::ControlDown(Control::Bomb);
  Input::ControlUp(Control::Bomb);
  Input::ControlDown(Control::Right);
  Frame();
  EXPECT_EQ(Count("bomb.Ping"), 2);
  EXPECT_EQ(Input::MoveAxis(), Vec2{}) << "and the modal layer keeps the ship still";
  Input::ClearModal();
  Frame();
  EXPECT_EQ(Input::MoveAxis(), Vec2(1, 0));
}

TEST_F(Keys, AShortcutBoundToAMissingMethodIsOnlyALogLine) {
  Boot({Shortcut("PauseButton", "pause", "@pause.MenuActive")});
  Log::ClearBuffer();
  Input::ControlDown(Control::Pause);
  Frame();
  EXPECT_EQ(Log::Count("UI: no method \"MenuActive\" on pause"), 1);
}

}  // namespace
