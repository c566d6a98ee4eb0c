// Following things from look to look: velocities measured across the game's
// uneven physics steps, crossing bullets kept apart, new things told from old.
#include <gtest/gtest.h>

#include "autoplay/tracker.h"

namespace svtest {
namespace {

using sv::Vec2;
using sv::autoplay::Kind;
using sv::autoplay::Seen;
using sv::autoplay::Tracker;

Seen At(Kind k, Vec2 p, float angle = 0) {
  Seen s;
  s.kind = k;
  s.pos = p;
  s.angle = angle;
  return s;
}

constexpr float kFrame = 1.0f / 60.0f;

TEST(AutoplayTracker, MeasuresVelocityAcrossUnevenPhysicsSteps) {
  // Bodies move in 0.02 s steps while frames come every 1/60 s: some frames
  // show a step, some none.
  Tracker tracker(0.1f, 0.5f);
  const Vec2 v{1.5f, -4};
  float physics = 0, clock = 0;
  Vec2 pos{0, 5};
  for (int frame = 0; frame < 30; ++frame) {
    clock += kFrame;
    while (physics + 0.02f <= clock) {
      physics += 0.02f;
      pos += v * 0.02f;
    }
    tracker.Update({At(Kind::Bullet, pos)}, frame == 0 ? 0 : kFrame);
  }
  ASSERT_EQ(tracker.tracked().size(), 1u);
  Vec2 got = tracker.tracked()[0].vel;
  EXPECT_NEAR(got.x, v.x, 0.25f);
  EXPECT_NEAR(got.y, v.y, 0.6f);
  EXPECT_GT(tracker.tracked()[0].age, 0.4f);
}

TEST(AutoplayTracker, KeepsCrossingThingsApartAndNewOnesNew) {
  Tracker tracker(0.1f, 0.5f);
  // Two bullets flying towards each other along x, passing close.
  Vec2 a{-1, 0}, b{1, 0.1f};
  tracker.Update({At(Kind::Bullet, a), At(Kind::Bullet, b)}, 0);
  const int idA = tracker.tracked()[0].id, idB = tracker.tracked()[1].id;
  for (int frame = 0; frame < 40; ++frame) {
    a += Vec2{3 * kFrame, 0};
    b += Vec2{-3 * kFrame, 0};
    // Listed in the other order: the tracker goes by place, not by place in the list.
    tracker.Update({At(Kind::Bullet, b), At(Kind::Bullet, a)}, kFrame);
  }
  ASSERT_EQ(tracker.tracked().size(), 2u);
  EXPECT_EQ(tracker.tracked()[0].id, idB);
  EXPECT_EQ(tracker.tracked()[1].id, idA);
  EXPECT_NEAR(tracker.tracked()[1].vel.x, 3, 0.5f) << "bullet a still flies right after the crossing";

  // A bullet gone and another of a different kind where it was: a new thing.
  tracker.Update({At(Kind::Pickup, a)}, kFrame);
  ASSERT_EQ(tracker.tracked().size(), 1u);
  EXPECT_NE(tracker.tracked()[0].id, idA);
  EXPECT_EQ(tracker.tracked()[0].vel, Vec2(0, 0)) << "nothing is known of its speed yet";
  // And one that jumped farther than anything moves in a frame is new too.
  const int idItem = tracker.tracked()[0].id;
  tracker.Update({At(Kind::Pickup, a + Vec2{2, 0})}, kFrame);
  EXPECT_NE(tracker.tracked()[0].id, idItem);
}

TEST(AutoplayTracker, MeasuresTurningAcrossTheHalfTurn) {
  Tracker tracker(0.1f, 0.5f);
  float angle = 170;
  for (int frame = 0; frame < 20; ++frame) {
    tracker.Update({At(Kind::Beam, {0, 0}, angle)}, frame == 0 ? 0 : kFrame);
    angle += 30 * kFrame;
    if (angle > 180) angle -= 360;  // the draw list's angle may wrap round
  }
  EXPECT_NEAR(tracker.tracked()[0].spin, 30, 0.5f);
}

}  // namespace
}  // namespace svtest
