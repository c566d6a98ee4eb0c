// Steering the ship by dragging a finger: the ship moves by the finger's
// travel, inside a lopsided box, and only on a moving touch 0. Also the safe
// window at every activation.
#include "game/game_fixture.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace svtest {
namespace {

class Steering : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
  // The screen pixel over a world point, as a finger would touch it.
  static sv::Vec2 Px(sv::Vec2 world) { return sv::Camera::main()->WorldToScreenPoint(world); }
  void Down(sv::Vec2 world) {
    sv::Input::PointerDown(Px(world));
    Step();
  }
  void Move(sv::Vec2 world) {
    sv::Input::PointerMove(Px(world));
    Step();
  }
  void Up() {
    sv::Input::PointerUp(finger_);
    Step();
  }
  // A drag from `from` in `steps` equal frames of `delta` world units each.
  void Drag(sv::Vec2 from, sv::Vec2 delta, int steps) {
    Down(from);
    sv::Vec2 at = from;
    for (int i = 0; i < steps; ++i) {
      at += delta;
      Move(at);
    }
    finger_ = Px(at);
  }
  sv::Vec3 At() const { return shipObject().position(); }
  sv::Vec2 finger_;
};

TEST_F(Steering, ADragPastTheEdgeStopsThereAndTheWayBackStartsAtOnce) {
  ASSERT_EQ(At(), sv::Vec3(0, -3.5f, 0));
  // The finger starts far from the ship: only its travel counts.
  Drag({-2, 4}, {0.25f, 0}, 4);
  EXPECT_NEAR(At().x, 1.0f, 1e-4f);
  EXPECT_NEAR(At().y, -3.5f, 1e-4f);
  // On to the right, far past the edge: x stops at 2.9 - 0.25 (the ship is 0.5 wide).
  for (int i = 0; i < 12; ++i) Move({-1 + 0.25f * (i + 1), 4});
  EXPECT_NEAR(At().x, 2.65f, 1e-4f);
  // Back by half a unit: the ship follows at once; nothing is owed back.
  Move({1.5f, 4});
  EXPECT_NEAR(At().x, 2.15f, 1e-4f);
  // Straight down past the bottom: y stops at -5.7 + 0.3 (the ship is 0.6 tall).
  for (int i = 1; i <= 12; ++i) Move({1.5f, 4 - 0.5f * i});
  EXPECT_NEAR(At().y, -5.4f, 1e-4f);
  Move({1.5f, -1.5f});
  EXPECT_NEAR(At().y, -4.9f, 1e-4f);
  EXPECT_EQ(At().z, 0);
  // A finger held still leaves the ship where it is.
  sv::Vec3 held = At();
  Step(20);
  EXPECT_EQ(At(), held);
  Up();
  Step(5);
  EXPECT_EQ(At(), held);
}

// The game reads touches in the view's own units: the same drag, fed so,
// moves the ship to the same bits in a tall, a wide and a tiny window.
TEST_F(Steering, TheSameDragInViewUnitsStepsTheSameInAnyWindow) {
  using K = sv::FedInput::Kind;
  std::vector<sv::Vec3> ends;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1913, 700}, std::pair{64, 301}}) {
    Boot();
    QuietClock();
    sv::Screen::SetSize(w, h);
    sv::Input::Feed({K::TouchDown, 0, {0.1f, -0.2f}});
    Step();
    for (int i = 1; i <= 30; ++i) {
      sv::Input::Feed({K::TouchMove, 0, {0.1f + 0.0137f * i, -0.2f + 0.00731f * i}});
      Step();
    }
    ends.push_back(At());
  }
  sv::Screen::SetSize(540, 960);
  EXPECT_NE(ends[0], sv::Vec3(0, -3.5f, 0));
  EXPECT_EQ(ends[1], ends[0]);
  EXPECT_EQ(ends[2], ends[0]);
}

TEST_F(Steering, TheBoxIsWiderOnTheLeftAndReachesPastTopAndBottom) {
  // A 1 x 1 collider: the creation step takes half its size as the ship's extents.
  shipObject().collider()->size = {1, 1};
  ship().Awake();
  ASSERT_EQ(ship().chrSize, sv::Vec2(0.5f, 0.5f));
  struct Case { float x, y, wantX, wantY; };
  for (Case c : {Case{0, 0, 0, 0}, Case{-9, 0, -2.5f, 0}, Case{9, 0, 2.4f, 0}, Case{-2.5f, 5.2f, -2.5f, 5.2f},
                 Case{2.41f, -5.21f, 2.4f, -5.2f}, Case{0, 9, 0, 5.2f}, Case{0, -9, 0, -5.2f},
                 Case{-9, -9, -2.5f, -5.2f}, Case{9, 9, 2.4f, 5.2f}}) {
    sv::Vec3 got = ship().CheckPlayerBoundary(c.x, c.y);
    EXPECT_NEAR(got.x, c.wantX, 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(got.y, c.wantY, 1e-5f) << c.x << "," << c.y;
    EXPECT_EQ(got.z, 0);
  }
}

TEST_F(Steering, ANewPressTakesOverWithoutMovingTheShip) {
  Drag({0, 0}, {0.5f, 0}, 2);
  ASSERT_NEAR(At().x, 1.0f, 1e-4f);
  // A second press far away (the first finger's release was never seen):
  // the old touch is cancelled, the new one begins where it is, and the ship
  // does not jump to it.
  sv::Input::PointerDown(Px({-2.5f, 3}));
  Step(2);
  EXPECT_NEAR(At().x, 1.0f, 1e-4f);
  EXPECT_NEAR(At().y, -3.5f, 1e-4f);
  Move({-2.5f, 2.5f});
  EXPECT_NEAR(At().x, 1.0f, 1e-4f);
  EXPECT_NEAR(At().y, -4.0f, 1e-4f);
}

TEST_F(Steering, NothingSteersOnceTheStageIsOver) {
  ship().isStageFinish = true;
  Drag({0, 0}, {0.5f, 0.5f}, 3);
  EXPECT_EQ(At(), sv::Vec3(0, -3.5f, 0));
}

TEST_F(Steering, ADragThatGoesOnThroughARespawnIsMeasuredFromItsLastStep) {
  RunSeconds(3.1f);  // past the safe window
  Drag({0, 0}, {0.25f, 0}, 2);
  ASSERT_NEAR(At().x, 0.5f, 1e-4f);
  ship().PlayerDestroy();
  ASSERT_FALSE(shipObject().activeSelf());
  // The finger travels on while the ship is away; the ship never saw it.
  Move({1.0f, 0});
  Move({1.5f, 0});
  RunSeconds(2.1f);
  ASSERT_TRUE(shipObject().activeSelf());
  ASSERT_EQ(At(), sv::Vec3(0, -3.5f, 0));
  Move({1.75f, 0});
  EXPECT_NEAR(At().x, 1.25f, 1e-4f);  // all the travel since the last step before the loss
}

TEST_F(Steering, EveryActivationIsThreeSecondsOfSeeThroughSafety) {
  auto alpha = [](sv::ObjRef o) { return o.get()->sprite()->color.a; };
  for (int life = 0; life < 2; ++life) {
    EXPECT_TRUE(ship().isRespawnTime);
    EXPECT_EQ(shipObject().sprite()->color.a, 0.5f);
    for (sv::ObjRef drone : ship().followers) {  // hidden, but tinted with the ship
      EXPECT_FALSE(drone.get()->activeSelf());
      EXPECT_EQ(alpha(drone), 0.5f);
    }
    RunSeconds(2.9f);
    EXPECT_TRUE(ship().isRespawnTime);
    // Harmless while it lasts: a bullet on the ship stays in flight.
    sv::GameObject* b = pools().MakeObj("EnemyBulletA");
    b->SetPosition(At());
    Step();
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(ship().protectCount, 20);
    b->SetActive(false);
    RunSeconds(0.2f);
    EXPECT_FALSE(ship().isRespawnTime);
    EXPECT_EQ(shipObject().sprite()->color.a, 1.0f);
    for (sv::ObjRef drone : ship().followers) EXPECT_EQ(alpha(drone), 1.0f);
    // A lost life brings the ship back with a new window.
    ship().PlayerDestroy();
    RunSeconds(2.0f);
    ASSERT_TRUE(shipObject().activeSelf());
  }
}

}  // namespace
}  // namespace svtest
