// Positions and rates far outside the play field, or not numbers at all, are
// handled without undefined behaviour: the physics grid and the frame of an
// animation are clamped before any float becomes an int.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/world.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class HugeValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    SceneManager::Register("Empty", [] {});
    Engine::Boot("Empty");
  }
  void TearDown() override { Engine::Reset(); }

  static GameObject* Make(const json& desc) {
    Loader l;
    GameObject* o = l.Build(desc, nullptr);
    l.Resolve();
    return o;
  }
};

TEST_F(HugeValuesTest, CollidersFarOutsideTheGridMeetInItsEdgeCellsAndNaNMeetsNothing) {
  struct Case {
    const char* what;
    Vec3 at;
    int contacts;
  } cases[] = {
      {"far right and up", {1e30f, 1e30f, 0}, 20 * 20},
      {"far left and down", {-1e30f, -1e30f, 0}, 20 * 20},
      {"past float's range", {kInf, -kInf, 0}, 0},  // inf - inf: no overlap can be shown
      {"not a number", {kNaN, kNaN, 0}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    SceneManager::Register("Empty", [] {});
    Engine::Boot("Empty");
    Physics::SetPairFilter("A", "B");
    // Twenty of each tag: enough pairs that the grid is used.
    for (int i = 0; i < 40; ++i) {
      GameObject* o = Make({{"name", "o"}, {"tag", i < 20 ? "A" : "B"}, {"collider", {{"box", {1, 1}}}}});
      o->SetPosition(c.at);
    }
    Engine::Frame(Time::kFixedStep);
    EXPECT_EQ(Physics::contactCount(), c.contacts);
  }
}

TEST_F(HugeValuesTest, AnAnimationTooFastOrNotANumberStillShowsOneOfItsFrames) {
  struct Case {
    const char* what;
    float fps;
    bool loop;
    SpriteId shown;
  } cases[] = {
      {"once, far too fast: the last frame", 1e30f, false, 12},
      {"once, infinitely fast: the last frame", kInf, false, 12},
      {"once, rate not a number: the first frame", kNaN, false, 10},
      {"looping, rate not a number: the first frame", kNaN, true, 10},
      {"once, backwards: the first frame", -1e30f, false, 10},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = Make({{"name", "anim"}, {"sprite", json::object()}, {"frames", json::object()}});
    SpriteAnimation* an = o->spriteAnimation();
    ASSERT_NE(an, nullptr);
    an->frames = {10, 11, 12};
    an->fps = c.fps;
    an->loop = c.loop;
    an->Advance(1);
    EXPECT_EQ(o->sprite()->sprite, c.shown);
  }
  // Looping far too fast: some frame of the three, whichever.
  GameObject* o = Make({{"name", "anim"}, {"sprite", json::object()}, {"frames", json::object()}});
  SpriteAnimation* an = o->spriteAnimation();
  an->frames = {10, 11, 12};
  an->fps = 1e30f;
  an->loop = true;
  an->Advance(1);
  EXPECT_GE(o->sprite()->sprite, 10);
  EXPECT_LE(o->sprite()->sprite, 12);
}

}  // namespace
