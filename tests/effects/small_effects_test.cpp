// The alpha pulse, the glow steps, timed removal and the camera shake.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "effects/alpha_effects.h"
#include "effects/camera_control.h"
#include "effects/glow.h"
#include "effects/ping_pong.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/world.h"
#include "scenes/effect_components.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

// Boot builds a one-object scene from a JSON description. The description is captured by value
// because the scene function runs later, inside Engine::Boot, and it needs a "name", by which the
// object is looked up and returned.
class SmallEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    RegisterEffectComponents();
  }
  void TearDown() override { Engine::Reset(); }
  GameObject* Boot(json desc) {
    SceneManager::Register("S", [desc] {
      Loader l;
      l.Build(desc, nullptr);
      l.Resolve();
    });
    Engine::Boot("S");
    return FindObject(desc["name"].get<std::string>());
  }
};

TEST_F(SmallEffects, PulseBouncesBetweenItsBounds) {
  // speed 1.5, min 0.5, max 1, alpha 0.9, frames of 0.1 s.
  svtest::ResetEngine();
  // The pulse is stepped by hand, so the scene stays empty and Frame only moves on the clock that
  // Step reads.
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  PingPong p{1.5f, 0.5f, 1};
  Color c{1, 1, 1, 0.9f};
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Engine::Frame(0.1f);
    c = p.Step(c, true);
    seen.push_back(c.a);
  }
  // Each frame moves the alpha by 1.5 x 0.1 = 0.15: 0.9 would reach 1.05 and is held at 1, then it
  // falls to 0.55, where 0.4 is held at 0.5, and rises again to 0.65.
  float want[] = {1.0f, 0.85f, 0.7f, 0.55f, 0.5f, 0.65f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(seen[i], want[i], 1e-5) << "frame " << i;
  EXPECT_GT(p.speed, 0);
  EXPECT_EQ(p.Step({0.2f, 0.3f, 0.4f, 0.7f}, false), (Color{0.2f, 0.3f, 0.4f, 0.7f})) << "colour never touched";
}

TEST_F(SmallEffects, AlphaEffectsBringsTheAlphaInsideItsBoundsFromTheStart) {
  GameObject* o = Boot({{"name", "glowy"}, {"sprite", {{"name", "flash"}, {"color", {1, 1, 1, 0}}}},
                        {"components", {{"AlphaEffects", json::object()}}}});
  EXPECT_FLOAT_EQ(o->sprite()->color.a, 0.25f);
  Engine::Frame(0.5f);  // clamped to a third of a second
  // At the default speed of 1 the alpha gains one longest frame, about 0.33, which leaves it near
  // 0.58 and short of the upper bound.
  EXPECT_NEAR(o->sprite()->color.a, 0.25f + Time::kMaxFrame, 1e-5);
}

TEST_F(SmallEffects, AlphaEffectsInAnotherModeLeavesTheColourAlone) {
  GameObject* o = Boot({{"name", "still"}, {"sprite", {{"name", "flash"}, {"color", {1, 1, 1, 0}}}},
                        {"components", {{"AlphaEffects", {{"mode", 1}}}}}});
  Engine::Frame(0.1f);
  // Zero lies below the default minimum of 0.25, so a single pulse step would already show.
  EXPECT_FLOAT_EQ(o->sprite()->color.a, 0);
}

TEST_F(SmallEffects, GlowSwellsAndShrinksStepByStep) {
  GameObject* o = Boot({{"name", "g"}, {"components", {{"Glow", json::object()}}}});
  std::vector<std::pair<int, float>> changes;  // frame at which the scale changed, new scale
  float last = 1;
  for (int f = 1; f <= 70; ++f) {
    Engine::Frame(1 / 64.f);  // exact in binary: the step frames are exact too
    if (o->localScale.x != last) {
      last = o->localScale.x;
      changes.push_back({f, last});
    }
  }
  // Seventy frames are about 1.09 s, so a count of eight also proves that nothing changes between
  // the last step at frame 58 and there.
  ASSERT_EQ(changes.size(), 8u);
  // Six frames are 0.094 s and seven are 0.109 s, so frame 7 is the first past 0.1 s.
  EXPECT_EQ(changes[0], (std::pair<int, float>{7, 2.f})) << "first frame after 0.1 s";
  EXPECT_EQ(changes[3], (std::pair<int, float>{26, 3.5f})) << "first frame after 0.4 s";
  EXPECT_EQ(changes[4], (std::pair<int, float>{39, 3.f})) << "no step at 0.5 s";
  EXPECT_EQ(changes[7], (std::pair<int, float>{58, 1.f})) << "first frame after 0.9 s";
  // One long frame takes one step only; the others follow one a frame.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(o->localScale.x, 1);
  // A third of a second at triple speed is about a whole second of game time, past every step
  // checked above, yet the scale may only reach the first one.
  Time::SetTimeScale(3);
  Engine::Frame(1 / 3.f);
  EXPECT_EQ(o->localScale.x, 2);
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(o->localScale.x, 2.5f);
}

TEST_F(SmallEffects, DisappearScriptRemovesItsObjectAfterItsTime) {
  GameObject* o = Boot({{"name", "boom"}, {"components", {{"DisappearScript", {{"time", 0.5}}}}}});
  // The object is gone by the end, so the test asks a reference, which then yields null, instead
  // of using the raw pointer.
  ObjRef r = o->ref();
  // 29 frames are 0.483 s, still short of 0.5; the two frames after them allow for rounding at
  // exactly 30.
  for (int i = 0; i < 29; ++i) Engine::Frame(1 / 60.f);
  EXPECT_TRUE(r.get());
  Engine::Frame(1 / 60.f);
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(r.get());
}

TEST_F(SmallEffects, CameraShakesThenRestsExactlyAtItsPlace) {
  GameObject* cam = Boot({{"name", "Main Camera"}, {"pos", {0, 0, -10}}, {"camera", {{"size", 6}}},
                          {"components", {{"CameraControl", json::object()}}}});
  auto* cc = CameraControl::Main();
  ASSERT_TRUE(cc);
  cc->ShakeCamera(0.1f);
  EXPECT_TRUE(Log::Contains("Camera Shake"));
  int shaking = 0;
  for (int i = 0; i < 20; ++i) {
    Engine::Frame(1 / 60.f);
    Vec3 p = cam->localPosition;
    // A frame counts while shake time is left or the camera is still off its resting depth of -10;
    // a shaking camera sits near -15, so depth alone tells the two apart.
    if (cc->shakes > 0 || p.z != -10) {
      ++shaking;
      EXPECT_LE(std::abs(p.x), 0.3f + 1e-5);
      EXPECT_NEAR(p.z, -15, 0.3f + 1e-5);
    }
  }
  // 0.1 s is six frames at 60 a second; up to eight leaves room for rounding and for the frame
  // that puts the camera back.
  EXPECT_GE(shaking, 6);
  EXPECT_LE(shaking, 8);
  EXPECT_EQ(cam->localPosition, Vec3(0, 0, -10));
  EXPECT_FALSE(cc->CameraShaking);
}

TEST_F(SmallEffects, ShakeDuringAShakeStillReturnsToRest) {
  GameObject* cam = Boot({{"name", "Main Camera"}, {"pos", {0, 1, -10}}, {"camera", {{"size", 6}}},
                          {"components", {{"CameraControl", json::object()}}}});
  auto* cc = CameraControl::Main();
  cc->ShakeCamera(0.1f);
  Engine::Frame(1 / 60.f);
  Engine::Frame(1 / 60.f);
  // This shake starts while the camera is displaced, so it must not take that spot as the place to
  // return to. The resting y of 1 also tells a true return from a reset to the origin.
  cc->ShakeCamera(0.05f);
  for (int i = 0; i < 20; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(cam->localPosition, Vec3(0, 1, -10));
}

TEST_F(SmallEffects, ShakeOfZeroOnlyMarksAndLogs) {
  GameObject* cam = Boot({{"name", "Main Camera"}, {"pos", {0, 0, -10}}, {"camera", {{"size", 6}}},
                          {"components", {{"CameraControl", json::object()}}}});
  auto* cc = CameraControl::Main();
  cc->ShakeCamera(0);
  // The mark is set even with no time to shake, and the next frame clears it without having moved
  // the camera.
  EXPECT_TRUE(cc->CameraShaking);
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(cc->CameraShaking);
  EXPECT_EQ(cam->localPosition, Vec3(0, 0, -10));
}

}  // namespace
