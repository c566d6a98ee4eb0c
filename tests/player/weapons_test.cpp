// The ship's automatic fire: volleys by power, the fire interval, lasers
// holding the volleys back and the red beam's blink; and the drones: which
// power shows which, how they retrace their parent's path, and their fire.
#include <algorithm>

#include "game/game_fixture.h"
#include "platform/physics.h"
#include "player/follower.h"
#include "projectiles/bullet.h"

namespace svtest {
namespace {

class Weapons : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
  std::vector<sv::GameObject*> Shots() { return ActiveMembers("PlayerBulletA"); }
  void ClearShots() {
    for (sv::GameObject* b : Shots()) b->SetActive(false);
  }
  // Frames, counted from now, in which a volley left during `frames` frames.
  std::vector<int> VolleyFrames(int frames) {
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
      float before = ship().curShotDelay;
      Step();
      if (ship().curShotDelay < before) out.push_back(f);
    }
    return out;
  }
  Follower& Drone(int i) { return *ship().followers[i].get()->GetComponent<Follower>(); }
};

TEST_F(Weapons, PowerChoosesOneTwoOrThreeBulletsStraightUp) {
  struct Case { int power; std::vector<float> offsets; };
  for (const Case& c : {Case{0, {0}}, Case{1, {0}}, Case{2, {0.1f, -0.1f}}, Case{3, {0.3f, 0, -0.3f}},
                        Case{4, {0.3f, 0, -0.3f}}, Case{5, {0.3f, 0, -0.3f}}, Case{6, {0.3f, 0, -0.3f}},
                        Case{7, {}}, Case{-1, {}}}) {
    ClearShots();
    shipObject().SetPosition({0.5f, -2, 0});
    ship().power = c.power;
    ship().curShotDelay = ship().maxShotDelay;
    ship().Fire();
    EXPECT_EQ(ship().curShotDelay, 0) << "power " << c.power;  // reset even when nothing leaves
    std::vector<sv::GameObject*> shots = Shots();
    ASSERT_EQ(shots.size(), c.offsets.size()) << "power " << c.power;
    for (size_t i = 0; i < shots.size(); ++i) {  // in pool order, which is the volley's order
      EXPECT_NEAR(shots[i]->position().x, 0.5f + c.offsets[i], 1e-5f) << "power " << c.power;
      EXPECT_EQ(shots[i]->position().y, -2);
      const sv::Body* body = shots[i]->body();
      EXPECT_EQ(body->velocity.x, 0);
      EXPECT_NEAR(body->velocity.y, 10 / body->mass, 1e-4f);
      EXPECT_TRUE(shots[i]->CompareTag("PlayerBullet"));
      EXPECT_GT(shots[i]->GetComponent<Bullet>()->dmg, 0);
    }
  }
}

TEST_F(Weapons, AVolleyLeavesEachTimeTheTimerReachesTheDelay) {
  ship().maxShotDelay = 0.24f;  // 14.4 frames at 60 a second: every 15th frame
  ship().curShotDelay = 0;
  // The timer reads 15 frames' time at the start of frame 16; a volley resets
  // it to 0, and it has grown to one frame's time by that frame's end.
  std::vector<int> frames = VolleyFrames(60);
  EXPECT_EQ(frames, (std::vector<int>{16, 31, 46}));
  // The ship's own bullets fly fast and stay few.
  sv::GameObject* b = Shots().front();
  EXPECT_GE(b->body()->velocity.y, 10);
  EXPECT_LE(b->body()->velocity.y, 14);
}

TEST_F(Weapons, LasersHoldTheVolleysAndTheRedBeamBlinks) {
  gm().InitLaserRedTime();
  sv::GameObject* red = gm().laserRed.get();
  ASSERT_TRUE(red->activeSelf());
  ClearShots();
  std::vector<std::pair<int, bool>> switches;
  bool on = true;
  for (int f = 1; f <= 120; ++f) {
    Step();
    if (red->activeSelf() != on) switches.push_back({f, on = red->activeSelf()});
  }
  EXPECT_TRUE(Shots().empty());
  // A little over 0.4 s on, then off, then on: each switch comes in the first
  // frame whose added-up time exceeds 0.4 s (24 or 25 frames, by rounding).
  ASSERT_GE(switches.size(), 4u);
  int gap = switches[0].first;
  EXPECT_TRUE(gap == 24 || gap == 25) << gap;
  for (size_t i = 0; i < switches.size(); ++i) {
    EXPECT_EQ(switches[i].first, gap * static_cast<int>(i + 1));
    EXPECT_EQ(switches[i].second, i % 2 == 1);
  }
  // The fire timer ran on meanwhile: the first volley comes the frame the laser ends.
  float waited = ship().curShotDelay;
  EXPECT_GT(waited, 1.9f);
  gm().flagLaserRedTime = false;
  Step();
  EXPECT_EQ(Shots().size(), 1u);

  gm().InitLaserBlueTime();
  ClearShots();
  Step(60);
  EXPECT_TRUE(Shots().empty());
  RunSeconds(19.1f);  // the blue laser's 20 s run out
  EXPECT_FALSE(gm().flagLaserBlueTime);
  EXPECT_FALSE(Shots().empty());
}

TEST_F(Weapons, PowerFourToSixBringTheDronesAndEveryActivationTakesThemAway) {
  struct Case { int power; std::vector<bool> shown; };
  for (const Case& c : {Case{2, {false, false, false}}, Case{3, {false, false, false}},
                        Case{4, {true, false, false}}, Case{5, {true, true, false}},
                        Case{6, {true, true, true}}}) {
    ship().power = c.power;
    ship().AddFollower();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(ship().followers[i].get()->activeSelf(), c.shown[i]) << "power " << c.power << " drone " << i;
  }
  shipObject().SetActive(false);
  shipObject().SetActive(true);
  EXPECT_EQ(ship().power, 3);
  for (sv::ObjRef d : ship().followers) EXPECT_FALSE(d.get()->activeSelf());
  ship().power = 2;
  ship().RemoveFollower();
  EXPECT_EQ(ship().power, 2);  // only power above 3 is taken away
}

TEST_F(Weapons, ADroneRetracesItsParentsPathAndWaitsWhenItHovers) {
  ship().power = 4;
  ship().AddFollower();
  Follower& d = Drone(0);
  sv::GameObject& drone = d.gameObject();
  ASSERT_EQ(d.parent, ship().objectRef());
  ASSERT_GT(d.followDelay, 2);
  ship().isStageFinish = true;  // no fire in the way; the drone keeps following
  Step();
  // Too short a trail yet: it rides one unit right of the ship.
  EXPECT_EQ(drone.position(), shipObject().position() + sv::Vec3(1, 0, 0));
  std::vector<sv::Vec3> path;
  for (int f = 0; f < 3 * d.followDelay; ++f) {
    sv::Vec3 at{0.05f * f, -3.5f + 0.02f * f, 0};
    shipObject().SetPosition(at);
    path.push_back(at);
    Step();
    // Once the trail is long enough the drone sits followDelay positions back
    // (to a rounding of its place beside the ship, whose child it is).
    if (f >= d.followDelay) {
      EXPECT_NEAR(drone.position().x, path[f - d.followDelay].x, 1e-5f) << "frame " << f;
      EXPECT_NEAR(drone.position().y, path[f - d.followDelay].y, 1e-5f) << "frame " << f;
    } else {
      EXPECT_EQ(drone.position().x, shipObject().position().x + 1) << "frame " << f;
    }
  }
  // The ship hovers: the drone stops where it is.
  sv::Vec3 held = drone.position();
  Step(30);
  EXPECT_EQ(drone.position(), held);
  // A drone that lags by nothing sits on its parent, frame after frame.
  drone.SetActive(false);
  d.followDelay = 0;
  drone.SetActive(true);  // shown again, it has forgotten the old trail
  EXPECT_TRUE(d.parentPos.empty());
  for (float x : {-1.f, -0.5f, -0.25f}) {
    shipObject().SetPosition({x, 0, 0});
    Step();
    EXPECT_NEAR(drone.position().x, x, 1e-5f);
    EXPECT_NEAR(drone.position().y, 0, 1e-5f);
  }
  // Drone 1 follows drone 0.
  EXPECT_EQ(Drone(1).parent, drone.ref());
  EXPECT_EQ(Drone(2).parent, Drone(1).gameObject().ref());
}

TEST_F(Weapons, DronesFireTheirOwnBulletsUntilTheStageEnds) {
  for (int power : {4, 5, 6}) {
    ship().power = power;
    ship().AddFollower();
  }
  RunSeconds(0.9f);  // each drone fires at 0.4 s and 0.8 s
  std::vector<sv::GameObject*> shots = ActiveMembers("FollowerBullet");
  ASSERT_EQ(Drone(0).maxShotDelay, 0.4f);
  EXPECT_EQ(shots.size(), 6u);
  for (sv::GameObject* b : shots) {
    EXPECT_TRUE(b->CompareTag("PlayerBullet"));
    EXPECT_EQ(b->body()->velocity.x, 0);
    EXPECT_NEAR(b->body()->velocity.y, 10 / b->body()->mass, 1e-4f);
  }
  ship().isStageFinish = true;
  for (sv::GameObject* b : shots) b->SetActive(false);
  RunSeconds(2);
  EXPECT_EQ(ActiveCount("FollowerBullet"), 0);
}

}  // namespace
}  // namespace svtest
