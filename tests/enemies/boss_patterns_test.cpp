// The ship bosses' and the station's attack cycles: which pattern comes
// next, the shape, speed and timing of every volley, the beams, and what a
// short pool does to a volley.
#include <cmath>

#include "enemies/boss_fixture.h"
#include "platform/log.h"
#include "platform/random.h"

namespace svtest {
namespace {

constexpr float kFrame = 1.5f * kDt;  // a delayed call lands on the first frame at or past its time

class BossPatterns : public BossFight {};

void ExpectDirection(sv::Vec2 v, sv::Vec2 dir, float speed, const std::string& what) {
  EXPECT_NEAR(v.x, dir.x * speed, 1e-4f) << what;
  EXPECT_NEAR(v.y, dir.y * speed, 1e-4f) << what;
}

// Think, called again and again on one boss: below stage index 10 it never
// picks a beam; from 10 on the first pick after an activation is a volley and
// unlocks the beams, and both beams come up among the later picks.
TEST_F(BossPatterns, BeamsOnlyFromStageTenAndNeverAsTheFirstPick) {
  struct Case { int stage; bool beams; };
  for (Case c : {Case{0, false}, Case{9, false}, Case{10, true}, Case{57, true}}) {
    Enemy* e = Boss("Enemy6", {0, 3, 0}, c.stage);
    for (int activation = 0; activation < 3; ++activation) {
      e->gameObject().SetActive(false);
      e->gameObject().SetActive(true);
      e->bossMoveStep = -1;
      EXPECT_FALSE(e->flagLaserOK);
      e->Think();
      EXPECT_LT(e->patternIndex, 4) << "stage " << c.stage;
      EXPECT_EQ(e->flagLaserOK, c.beams) << "stage " << c.stage;
      std::set<int> picked;
      for (int i = 0; i < 300; ++i) {
        e->Think();
        picked.insert(e->patternIndex);
        ClearBullets();
      }
      EXPECT_EQ(picked.count(4) + picked.count(5), c.beams ? 2u : 0u) << "stage " << c.stage;
      EXPECT_TRUE(picked.count(0) && picked.count(1) && picked.count(2) && picked.count(3));
    }
    e->gameObject().SetActive(false);
    e->YellowLaser.get()->SetActive(false);
    e->PurpleLaser.get()->SetActive(false);
    RunSeconds(12);  // every pending step falls through
  }
}

// The first pattern comes 3.3 s after a ship boss's activation (3 s to Stop,
// 0.3 s to Think) and 5 s after the station's (3 s and 2 s); from stage 10 on
// it is never a beam, whatever the draws.
TEST_F(BossPatterns, TheFirstPatternComesOnTimeAndIsNeverABeam) {
  for (uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
    sv::Random::Seed(seed);
    Enemy* e = Boss("Enemy11", {0, 3, 0}, 12);
    std::vector<Volley> v = Watch(3.5f);
    ASSERT_FALSE(v.empty()) << seed;
    EXPECT_NEAR(v.front().t, 3.3f, kFrame) << seed;
    EXPECT_TRUE(e->flagLaserOK);
    EXPECT_FALSE(e->YellowLaser.get()->activeSelf() || e->PurpleLaser.get()->activeSelf());
    e->gameObject().SetActive(false);
    ClearBullets();

    Station& s = StationAt({0, 3, 0}, 12);
    v = Watch(5.2f);
    ASSERT_FALSE(v.empty()) << seed;
    EXPECT_NEAR(v.front().t, 5.0f, kFrame) << seed;
    EXPECT_LT(s.patternIndex, 4);
    EXPECT_TRUE(s.flagLaserOK);
    EXPECT_FALSE(s.Laser1.get()->activeSelf() || s.Laser2.get()->activeSelf());
    s.gameObject().SetActive(false);
    ClearBullets();
    RunSeconds(3);
  }
}

// Twenty arc volleys 0.15 s apart, five bullets each leaving together, the
// stream swinging as sin(c x 5pi / 20): the first straight down. Think
// follows 1 s after the last.
TEST_F(BossPatterns, TheArcSwingsThroughTwentyVolleysThenThinksASecondLater) {
  Enemy* e = Boss("Enemy3", {0.5f, 3, 0});
  e->maxPatternCount = {3, 2, 20, 1};
  RunSeconds(3.2f);
  NextDrawIs(0, 4, 2);  // the first Think picks the arc
  std::vector<Volley> v = Watch(5);
  ASSERT_GE(v.size(), 21u);
  float speed = SpeedOf("BossBulletB", 4);
  for (int c = 0; c < 20; ++c) {
    std::string what = "volley " + std::to_string(c);
    EXPECT_NEAR(v[c].t - v[0].t, 0.15f * c, kFrame) << what;
    ASSERT_EQ(v[c].bullets.size(), 5u) << what;
    float s = std::sin(static_cast<float>(c) * 15.707964f / 20.f);
    sv::Vec2 dir = sv::Vec2{s, -1}.Normalized();
    for (const Shot& b : v[c].bullets) {
      ExpectDirection(b.velocity, dir, speed, what);
      EXPECT_EQ(b.angle, 0) << what;
      EXPECT_EQ(b.position, v[c].bullets[0].position) << what;  // all from one point
    }
  }
  EXPECT_EQ(v[0].bullets[0].velocity, sv::Vec2(0, -speed));
  EXPECT_NEAR(v[20].t - v[19].t, 1.0f, kFrame);
}

// A pattern whose count is 0 or 1 fires one volley; Think comes 1 s later.
// A count list too short to name the pattern counts as 0 (-1 below), and an
// arc of no volleys flies straight down rather than nowhere.
TEST_F(BossPatterns, ACountOfZeroOrOneFiresOneVolley) {
  struct Case { int pattern; int count; const char* kind; size_t bullets; };
  for (Case c : {Case{0, 0, "BossBulletA", 6}, Case{0, 1, "BossBulletA", 6}, Case{1, 0, "BossBulletB", 10},
                 Case{1, 1, "BossBulletB", 10}, Case{2, 0, "BossBulletB", 5}, Case{2, 1, "BossBulletB", 5},
                 Case{3, 0, "BossBulletB", 30}, Case{3, 1, "BossBulletB", 30}, Case{2, -1, "BossBulletB", 5},
                 Case{3, -1, "BossBulletB", 30}}) {
    std::string what = "pattern " + std::to_string(c.pattern) + " count " + std::to_string(c.count);
    Enemy* e = Boss("Enemy4", {0, 3, 0});
    e->maxPatternCount = {9, 9, 9, 9};
    if (c.count < 0)
      e->maxPatternCount.resize(c.pattern);
    else
      e->maxPatternCount[c.pattern] = c.count;
    e->patternIndex = c.pattern;
    e->curPatternCount = 0;
    switch (c.pattern) {
      case 0: e->FireForward(); break;
      case 1: e->FireShot(); break;
      case 2: e->FireArc(); break;
      default: e->FireAround(); break;
    }
    EXPECT_EQ(ActiveCount(c.kind), static_cast<int>(c.bullets)) << what;
    for (sv::GameObject* b : ActiveMembers(c.kind)) {
      EXPECT_TRUE(std::isfinite(Velocity(b).x) && std::isfinite(Velocity(b).y)) << what;
      EXPECT_GT(Velocity(b).Length(), 0) << what;
      if (c.pattern == 2) {
        EXPECT_EQ(Velocity(b).x, 0) << what;  // the first arc volley: straight down
      }
    }
    std::vector<Volley> v = Watch(1.1f);
    ASSERT_EQ(v.size(), 1u) << what;  // no second volley: this is the next pattern's first
    EXPECT_NEAR(v[0].t, 1.0f, kFrame) << what;
    e->gameObject().SetActive(false);
    ClearBullets();
    RunSeconds(4);
  }
}

// Rings alternate in size so that consecutive rings interleave: 30 and 29 for
// a ship boss, 40 and 30 for the station. Bullet i flies at i x 360 / n
// degrees and is turned that way.
TEST_F(BossPatterns, RingsAlternateInSizeAndSpreadEvenly) {
  struct Case { bool station; std::vector<size_t> sizes; float impulse; float first; };
  for (const Case& c : {Case{false, {30, 29, 30, 29}, 4, 3.3f}, Case{true, {40, 30, 40, 30}, 5, 5.0f}}) {
    std::string what = c.station ? "station" : "ship boss";
    sv::Behaviour* boss = nullptr;
    if (c.station) {
      Station& s = StationAt({0, 1, 0});
      s.maxPatternCount = {1, 1, 1, 4};
      boss = &s;
    } else {
      Enemy* e = Boss("Enemy7", {0, 1, 0});
      e->maxPatternCount = {1, 1, 1, 4};
      boss = e;
    }
    RunSeconds(c.first - 0.1f);
    NextDrawIs(0, 4, 3);
    std::vector<Volley> v = Watch(5.0f);
    ASSERT_GE(v.size(), 4u) << what;
    float speed = SpeedOf("BossBulletB", c.impulse);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(v[k].t - v[0].t, 1.5f * k, kFrame) << what;
      ASSERT_EQ(v[k].bullets.size(), c.sizes[k]) << what << " ring " << k;
      int n = static_cast<int>(c.sizes[k]);
      for (int i = 0; i < n; ++i) {
        const Shot& b = v[k].bullets[i];
        float a = static_cast<float>(i) * 6.2831855f / static_cast<float>(n);
        ExpectDirection(b.velocity, {std::cos(a), std::sin(a)}, speed, what);
        EXPECT_FLOAT_EQ(b.angle, 360.f * i / n) << what;
      }
    }
    boss->gameObject().SetActive(false);
    ClearBullets();
    RunSeconds(4);
  }
}

// The forward line and the aimed burst, boss and station side by side.
TEST_F(BossPatterns, ForwardLinesAndAimedBurstsByTheirOwnNumbers) {
  struct Case { bool station; int perSide; float forwardPause; float shotImpulse; float shotPause; };
  for (Case c : {Case{false, 3, 1.5f, 6, 1.5f}, Case{true, 4, 1.0f, 7, 1.5f}}) {
    std::string what = c.station ? "station" : "ship boss";
    sv::Vec3 at{0.4f, 2, 0};
    Station* s = c.station ? &StationAt(at) : nullptr;
    Enemy* e = c.station ? nullptr : Boss("Enemy8", at);
    std::vector<int>& counts = s ? s->maxPatternCount : e->maxPatternCount;
    counts = {2, 1, 1, 1};
    (s ? s->patternIndex : e->patternIndex) = 0;
    (s ? s->curPatternCount : e->curPatternCount) = 0;
    sv::Log::ClearBuffer();
    s ? s->FireForward() : e->FireForward();
    EXPECT_EQ(sv::Log::Count("Fire Forward"), 1) << what;
    std::vector<sv::GameObject*> line = ActiveMembers("BossBulletA");
    ASSERT_EQ(line.size(), static_cast<size_t>(2 * c.perSide)) << what;
    float speed = SpeedOf("BossBulletA", 8);
    for (int k = 0; k < 2 * c.perSide; ++k) {
      float side = k < c.perSide ? 1.f : -1.f;
      float dx = side * 0.3f * static_cast<float>(k % c.perSide + 1);
      EXPECT_NEAR(line[k]->position().x, at.x + dx, 1e-5f) << what << " bullet " << k;
      EXPECT_EQ(line[k]->position().y, at.y) << what;
      EXPECT_EQ(Velocity(line[k]), sv::Vec2(0, -speed)) << what;
    }
    std::vector<Volley> v = Watch(c.forwardPause + 0.1f);
    ASSERT_EQ(v.size(), 1u) << what;
    EXPECT_NEAR(v[0].t, c.forwardPause, kFrame) << what;
    ClearBullets();

    // Ten aimed at the ship, each with its own offset: across in [-1, 1]
    // then up in [0, 2].
    (s ? s->patternIndex : e->patternIndex) = 1;
    (s ? s->curPatternCount : e->curPatternCount) = 0;
    sv::Random::Seed(99);
    s ? s->FireShot() : e->FireShot();
    std::vector<sv::GameObject*> burst = ActiveMembers("BossBulletB");
    ASSERT_EQ(burst.size(), 10u) << what;
    sv::Random::Seed(99);
    sv::Vec2 toShip = shipObject().position().xy() - at.xy();
    float shotSpeed = SpeedOf("BossBulletB", c.shotImpulse);
    for (sv::GameObject* b : burst) {
      float dx = sv::Random::Range(-1.f, 1.f);
      float dy = sv::Random::Range(0.f, 2.f);
      ExpectDirection(Velocity(b), (toShip + sv::Vec2{dx, dy}).Normalized(), shotSpeed, what);
      EXPECT_EQ(b->position(), at) << what;
    }
    (s ? static_cast<sv::Behaviour*>(s) : e)->gameObject().SetActive(false);
    ClearBullets();
    RunSeconds(6);
  }
}

// A ring the pool cannot fill flies with what there is, and the cycle goes
// on: the next ring is whole again once bullets are free.
TEST_F(BossPatterns, AShortPoolThinsTheRingAndTheChainGoesOn) {
  struct Case { bool station; size_t second; };
  for (Case c : {Case{false, 29}, Case{true, 30}}) {
    std::string what = c.station ? "station" : "ship boss";
    Station* s = c.station ? &StationAt({0, 1, 0}) : nullptr;
    Enemy* e = c.station ? nullptr : Boss("Enemy9", {0, 1, 0});
    std::vector<int>& counts = s ? s->maxPatternCount : e->maxPatternCount;
    counts = {1, 1, 1, 2};
    (s ? s->patternIndex : e->patternIndex) = 3;
    (s ? s->curPatternCount : e->curPatternCount) = 0;
    std::vector<sv::GameObject*> hogs;
    while (static_cast<int>(pools().GetPool("BossBulletB").size()) - ActiveCount("BossBulletB") > 12) {
      hogs.push_back(pools().MakeObj("BossBulletB"));
      hogs.back()->SetPosition({0, -3, 0});
    }
    s ? s->FireAround() : e->FireAround();
    EXPECT_EQ(static_cast<int>(pools().GetPool("BossBulletB").size()), ActiveCount("BossBulletB")) << what;
    for (sv::GameObject* h : hogs) h->SetActive(false);
    std::vector<Volley> v = Watch(1.6f);
    ASSERT_EQ(v.size(), 1u) << what;
    EXPECT_EQ(v[0].bullets.size(), c.second) << what;
    (s ? static_cast<sv::Behaviour*>(s) : e)->gameObject().SetActive(false);
    ClearBullets();
    RunSeconds(6);
  }
}

// A beam pattern, reached through the cycle itself on stage index 12: on
// for 10 s, then off, then Think 2 s later. The boss's death does not switch
// the beam off early, and nothing follows it.
TEST_F(BossPatterns, ABeamRunsTenSecondsAndOutlivesItsBoss) {
  struct Case { bool purple; bool dies; };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    std::string what = std::string(c.purple ? "purple" : "yellow") + (c.dies ? ", boss killed" : "");
    Enemy* e = Boss("Enemy10", {0, 3, 0}, 12);
    e->maxPatternCount = {1, 1, 1, 1};
    sv::GameObject* beam = (c.purple ? e->PurpleLaser : e->YellowLaser).get();
    sv::GameObject* other = (c.purple ? e->YellowLaser : e->PurpleLaser).get();
    ASSERT_TRUE(beam && other && beam->CompareTag("Laser")) << what;
    RunSeconds(3.2f);
    NextDrawIs(0, 4, 0);  // 3.3 s: one forward line, then Think at 4.3 s
    RunSeconds(1);
    NextDrawIs(0, 6, c.purple ? 5 : 4);
    RunSeconds(0.2f);
    EXPECT_TRUE(beam->activeSelf()) << what;
    EXPECT_FALSE(other->activeSelf()) << what;
    if (c.dies) {
      RunSeconds(1);
      e->OnHit(100000);
      ASSERT_FALSE(e->gameObject().activeSelf());
      RunSeconds(8.8f);
    } else {
      RunSeconds(9.8f);
    }
    EXPECT_TRUE(beam->activeSelf()) << what;  // 14.2 s
    ClearBullets();
    std::vector<Volley> v = Watch(2.0f);
    EXPECT_FALSE(beam->activeSelf()) << what;
    EXPECT_TRUE(v.empty()) << what;
    NextDrawIs(0, 6, 1);  // 16.3 s: Think, if the boss still lives
    v = Watch(0.3f);
    EXPECT_EQ(v.size(), c.dies ? 0u : 1u) << what;
    if (!v.empty()) {
      EXPECT_NEAR(v[0].t, 0.1f, kFrame) << what;
    }
    e->gameObject().SetActive(false);
    ClearBullets();
    RunSeconds(3);
  }
}

}  // namespace
}  // namespace svtest
