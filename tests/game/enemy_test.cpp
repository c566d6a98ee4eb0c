// Enemy ships: activation by type, aimed fire, the laser ship, the bomber,
// damage, death and drops, and the outer frame.
#include <cmath>

#include "projectiles/bullet.h"
#include "projectiles/item.h"
#include "game/game_fixture.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/world.h"

namespace svtest {
namespace {

// Most tests here take a ship with LaunchEnemy, which leaves its numbers to the test, or a boss
// with SpawnNow, which also gives the boss its health; they then overwrite fields by hand, step
// frames and read the result. A ship or shot left active would be counted by the next case of a
// loop, so the loops put theirs back.
class Enemies : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
  // Direction of a body's motion.
  static sv::Vec2 Heading(sv::GameObject* o) { return o->body()->velocity.Normalized(); }
  // The tolerance holds for each axis on its own, not for the distance between the points.
  static void Near(sv::Vec2 a, sv::Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
  }
};

TEST_F(Enemies, ActivationResetsHealthAndSpeedByType) {
  // A speed of -1 is a marker, not an expected value: those kinds take the branch where the 99
  // written below must survive.
  struct Case { const char* kind; int type; float health; float speed; };
  for (Case c : {Case{"Enemy0", 0, 100, -1}, Case{"Enemy1", 1, 60, -1}, Case{"Enemy2", 2, 20, -1},
                 Case{"Enemy12", 4, 20, 1.5f}, Case{"Enemy13", 6, 40, 7}, Case{"Enemy14", 5, 80, 1},
                 Case{"Enemy15", 7, 40, 3}}) {
    Enemy* e = LaunchEnemy(c.kind, {0, 2, 0});
    ASSERT_TRUE(e) << c.kind;
    EXPECT_EQ(e->type, c.type) << c.kind;
    // The fields are spoilt with values unlike the expected ones, so a match after switching off
    // and on shows that activation wrote the field, and a surviving value shows that it did not.
    e->health = 1;
    e->speed = 99;
    e->flagDestroy = true;
    e->curShotDelay = 0.37f;
    e->gameObject().SetActive(false);
    e->gameObject().SetActive(true);
    EXPECT_EQ(e->health, c.health) << c.kind;
    if (c.speed >= 0) {
      EXPECT_EQ(e->speed, c.speed) << c.kind;
    } else {
      EXPECT_EQ(e->speed, 99) << c.kind;  // activation leaves these speeds alone
    }
    EXPECT_EQ(e->curShotDelay, 0.37f) << c.kind;  // the fire timer runs on
    EXPECT_FALSE(e->flagDestroy) << c.kind;
    EXPECT_TRUE(e->gameObject().CompareTag("Enemy"));
    EXPECT_EQ(e->itemObjs.size(), 18u);
    e->gameObject().SetActive(false);
  }
}

TEST_F(Enemies, ABossComesOutOfThePoolWithAFullHiddenBarAndStopsAfterThreeSeconds) {
  PassiveShip();  // the ship's fire would bring the boss down
  Enemy* e = LaunchEnemy("Enemy5", {0, 3, 0});
  ASSERT_TRUE(e);
  ASSERT_EQ(e->type, 3);
  EXPECT_FALSE(e->healthBar.get()->activeSelf());
  // A boss that fought once and is brought back starts its entry afresh.
  e->healthBar.get()->SetActive(true);
  // The bar, the move step and the laser flag are left as a fight would leave them; a new boss
  // would pass the checks below even if nothing were reset.
  e->healthBarFill.get()->fillAmount = 0.25f;
  e->bossMoveStep = 2;
  e->flagLaserOK = true;
  e->health = 5;
  e->gameObject().SetActive(false);
  // The wait is longer than the three-second entry. With less, a stop still pending from the first
  // entry could halt the boss early in its second.
  RunSeconds(4);  // the first entry's own Stop has come and gone
  // The pool must give back the very same object, otherwise the checks below would look at a boss
  // that never fought.
  ASSERT_EQ(pools().MakeObj("Enemy5"), &e->gameObject());
  EXPECT_FALSE(e->healthBar.get()->activeSelf());
  EXPECT_EQ(e->healthBarFill.get()->fillAmount, 1);
  EXPECT_EQ(e->bossMoveStep, 0);
  EXPECT_FALSE(e->flagLaserOK);
  EXPECT_FALSE(e->flagDestroy);
  EXPECT_EQ(e->health, 5);  // a boss's health is the spawner's to set
  e->gameObject().body()->velocity = {0, -1.2f};
  // The two runs bracket the stop: 2.9 s is just short of three seconds, and 2.9 + 0.2 = 3.1 s is
  // just past it.
  RunSeconds(2.9f);
  EXPECT_EQ(e->gameObject().body()->velocity, sv::Vec2(0, -1.2f));
  RunSeconds(0.2f);
  EXPECT_EQ(e->gameObject().body()->velocity, sv::Vec2(0, 0));  // the entry ends
}

// What one frame with no time passing does at the edges: "at most" bounds
// include the edge, the beam's phase ends only once its time is exceeded and
// a shooter fires as soon as its delay is reached.
TEST_F(Enemies, EdgesOfTheBeamTheBombAndTheFireTimer) {
  struct Case {
    const char* kind;
    float y;
    bool beamOn;      // the laser ship's beam at the start
    float timer;      // laserYellowDelay for the laser ship, curShotDelay otherwise
    bool beamAfter;   // laser ship: its beam after the frame
    bool shipAfter;   // the ship still active after the frame
    int shots;        // "EnemyBulletA" fired
  };
  // The rows come in groups around one edge. The beam starts at y 4.0 but not at 4.01; a timer of
  // 1.4 is not enough to start it while 1.41 is; a lit beam stays at 0.7 and goes out at 0.71. The
  // bomber goes off at -3 but not at -2.99, and a shooter with a delay of 1 fires at 1.0 but not
  // at 0.999.
  for (Case c : {Case{"Enemy14", 4.0f, false, 1.41f, true, true, 0},
                 Case{"Enemy14", 4.01f, false, 1.41f, false, true, 0},
                 Case{"Enemy14", 3.0f, false, 1.4f, false, true, 0},
                 Case{"Enemy14", 3.0f, true, 0.7f, true, true, 0},
                 Case{"Enemy14", 3.0f, true, 0.71f, false, true, 0},
                 Case{"Enemy15", -3.0f, false, 0, false, false, 0},
                 Case{"Enemy15", -2.99f, false, 0, false, true, 0},
                 Case{"Enemy1", 2.0f, false, 1.0f, false, true, 1},
                 Case{"Enemy1", 2.0f, false, 0.999f, false, true, 0}}) {
    Enemy* e = LaunchEnemy(c.kind, {1, c.y, 0});
    ASSERT_TRUE(e) << c.kind;
    sv::GameObject* beam = e->laserAttack.get();
    if (e->type == 5) {
      // The flag and the beam object describe one state, so they are set together here and must
      // still agree after the frame.
      e->laserToggle = c.beamOn;
      beam->SetActive(c.beamOn);
      e->laserYellowDelay = c.timer;
    } else {
      e->maxShotDelay = 1.0f;
      e->curShotDelay = c.timer;
    }
    // With time stopped the frame judges exactly the timer and height given. A normal frame would
    // add about 0.017 s and carry 0.7 to 0.717, past the edge being tested.
    sv::Time::SetTimeScale(0);
    Step();
    sv::Time::SetTimeScale(1);
    std::string label = std::string(c.kind) + " y " + std::to_string(c.y) + " t " + std::to_string(c.timer);
    if (e->type == 5) {
      EXPECT_EQ(beam->activeSelf(), c.beamAfter) << label;
      EXPECT_EQ(e->laserToggle, c.beamAfter) << label;
    }
    EXPECT_EQ(e->gameObject().activeSelf(), c.shipAfter) << label;
    EXPECT_EQ(ActiveCount("EnemyBulletA"), c.shots) << label;
    for (sv::GameObject* b : ActiveMembers("EnemyBulletA")) b->SetActive(false);
    e->gameObject().SetActive(false);
    // A blast still showing holds the next bomber back, so the case at -2.99 would pass for the
    // wrong reason if this one stayed on.
    gm().bombEffect.get()->SetActive(false);
  }
}

TEST_F(Enemies, HeavyGunshipFiresAnAimedPairEachInterval) {
  PassiveShip();  // the ship would take the bullets
  Enemy* e = LaunchEnemy("Enemy0", {1, 3, 0});
  e->maxShotDelay = 1;
  e->curShotDelay = 0;
  std::vector<int> counts;
  // The half second moves the samples to 1.5, 2.5 and 3.5 s, midway between the shots due at 1, 2
  // and 3 s, so a frame of rounding cannot change a count. Two bullets a shot give 2, 4 and 6.
  RunSeconds(0.5f);
  for (int second = 0; second < 3; ++second) {
    RunSeconds(1);
    counts.push_back(ActiveCount("EnemyBulletB"));
  }
  EXPECT_EQ(counts, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(ActiveCount("EnemyBulletA"), 0);
  // The first pair: each bullet flies from its own start towards the ship.
  const auto& pool = pools().GetPool("EnemyBulletB");
  sv::Vec2 shipAt = shipObject().position().xy();
  for (int i = 0; i < 2; ++i) {
    // The first two pool members are taken to be the first pair, which holds because none of these
    // bullets was in use before.
    sv::GameObject* b = pool[i].get();
    // With the gunship at x 1 the first bullet starts at 1.3 and the second at 0.7. Each aims from
    // its own start, so the two headings differ slightly.
    float side = i == 0 ? 0.3f : -0.3f;
    sv::Vec2 start{1 + side, 3};
    Near(Heading(b), (shipAt - start).Normalized());
    // The shot is a push of 4, so its speed depends on the bullet's mass: a mass of 2 would give a
    // speed of 2.
    EXPECT_NEAR(b->body()->velocity.Length(), 4 / b->body()->mass, 1e-4f);
  }
}

TEST_F(Enemies, SmallShootersFireOneAimedBulletAndTheOthersNever) {
  struct Case { const char* kind; int shots; };
  for (Case c : {Case{"Enemy1", 1}, Case{"Enemy2", 1}, Case{"Enemy12", 1}, Case{"Enemy13", 0},
                 Case{"Enemy14", 0}, Case{"Enemy15", 0}}) {
    Enemy* e = LaunchEnemy(c.kind, {-2, 2, 0});
    e->maxShotDelay = 0.5f;
    e->curShotDelay = 0;
    // 40 frames are about 0.67 s, past the first shot at 0.5 s and short of the second at 1 s, so
    // a shooter has fired exactly once.
    Step(40);  // two thirds of a second: one interval
    EXPECT_EQ(ActiveCount("EnemyBulletA"), c.shots) << c.kind;
    EXPECT_EQ(ActiveCount("EnemyBulletB"), 0) << c.kind;
    if (c.shots) {
      sv::GameObject* b = ActiveMembers("EnemyBulletA").front();
      Near(Heading(b), (shipObject().position().xy() - sv::Vec2{-2, 2}).Normalized(), 0.02f);
      b->SetActive(false);
    }
    e->gameObject().SetActive(false);
  }
}

TEST_F(Enemies, LaserShipBeamCyclesOnlyBelowTheTopBand) {
  PassiveShip();  // the ship's fire would shoot the laser ship down
  Enemy* e = LaunchEnemy("Enemy14", {0, 4.5f, 0});
  sv::GameObject* beam = e->laserAttack.get();
  ASSERT_TRUE(beam);
  EXPECT_TRUE(beam->CompareTag("Laser"));
  EXPECT_FALSE(beam->activeSelf());
  RunSeconds(3);
  EXPECT_EQ(e->laserYellowDelay, 0);  // above y 4 the cycle does not run
  EXPECT_FALSE(beam->activeSelf());

  // The timer is still 0 after the wait above the band, so the first switch is measured from this
  // moment.
  e->gameObject().SetPosition({0, 3, 0});
  std::vector<std::pair<float, bool>> switches;
  bool last = false;
  // Frames count from 1 because the beam is looked at after the step. Five seconds hold the
  // switches expected near 1.4, 2.1, 3.5 and 4.2 s, more than the three needed.
  for (int frame = 1; frame <= 60 * 5; ++frame) {
    Step();
    if (beam->activeSelf() != last) {
      last = beam->activeSelf();
      switches.push_back({frame * kDt, last});
    }
  }
  // Off for 1.4 s, on for 0.7 s, off for 1.4 s ...
  ASSERT_GE(switches.size(), 3u);
  EXPECT_TRUE(switches[0].second);
  // Switches fall on whole frames and only after the time is exceeded; 0.04 s allows a little over
  // two frames for that.
  EXPECT_NEAR(switches[0].first, 1.4f, 0.04f);
  EXPECT_NEAR(switches[1].first - switches[0].first, 0.7f, 0.04f);
  EXPECT_NEAR(switches[2].first - switches[1].first, 1.4f, 0.04f);

  e->gameObject().SetActive(false);
  e->gameObject().SetActive(true);
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_FALSE(e->laserToggle);
}

TEST_F(Enemies, BomberBlowsUpLowInTheFieldWithoutScore) {
  Enemy* e = LaunchEnemy("Enemy15", {2, -2.5f, 0});
  e->gameObject().body()->velocity = {0, -3};
  sv::GameObject* flash = gm().bombEffect.get();
  ASSERT_TRUE(flash);
  // Six frames at 3 units a second bring the ship from -2.5 to about -2.8, still above the edge at
  // -3. The next 0.3 s carry it across.
  Step(6);
  EXPECT_TRUE(e->gameObject().activeSelf());
  RunSeconds(0.3f);
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_TRUE(flash->activeSelf());
  // Blowing itself up is not a kill: no score, no hit counted and no drop, unlike a death through
  // OnHit.
  EXPECT_EQ(ship().score, 0);
  EXPECT_EQ(global().hitEnemyNum, 0);
  EXPECT_EQ(ActiveCount("ItemCoin") + ActiveCount("ItemPower") + ActiveCount("ItemBoom"), 0);
  // The edge is reached about 0.17 s after launch, so by the end of this run the flash has had
  // nearly 1.3 s to go out.
  RunSeconds(1.05f);
  EXPECT_FALSE(flash->activeSelf());  // the delayed call ran though its ship is gone
}

TEST_F(Enemies, BomberWaitsWhileTheLastBlastStillShows) {
  gm().bombEffect.get()->SetActive(true);
  // At -3.5 the bomber is already past its edge, so the flash that still shows is the one thing
  // holding it back; once that is cleared, a single frame is enough.
  Enemy* e = LaunchEnemy("Enemy15", {2, -3.5f, 0});
  Step(10);
  EXPECT_TRUE(e->gameObject().activeSelf());
  gm().bombEffect.get()->SetActive(false);
  Step();
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_TRUE(gm().bombEffect.get()->activeSelf());
}

TEST_F(Enemies, DeathScoresCountsDropsOneItemAndReturnsToThePool) {
  Enemy* e = LaunchEnemy("Enemy1", {1, 2, 0});
  // The ship is turned so that the angle of 0 checked after its death shows a reset and not the
  // angle it started with.
  e->gameObject().Rotate(30);
  // Counted after the launch. Pooled ships and items exist already, so a death may add one object,
  // the explosion; a second new one would mean that the drop did not come from its pool.
  size_t objects = sv::Engine::objectCount();
  // Enemy1 has 60 health: 59 leaves 1 and the ship lives, and one more point brings it to 0, which
  // is enough to destroy it.
  e->OnHit(59);
  EXPECT_TRUE(e->gameObject().activeSelf());
  EXPECT_EQ(e->gameObject().sprite()->sprite, e->sprites[1]);  // hit flash
  e->OnHit(1);
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_EQ(e->gameObject().localAngle, 0);
  EXPECT_EQ(ship().score, e->enemyScore);
  EXPECT_EQ(global().hitEnemyNum, 1);
  EXPECT_EQ(global().stageScore, e->enemyScore);
  EXPECT_EQ(gm().scoreText.get()->text, std::to_string(e->enemyScore));
  // One pick-up near the wreck, and one explosion made new.
  int items = 0;
  for (const char* kind : {"ItemCoin", "ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"})
    for (sv::GameObject* it : ActiveMembers(kind)) {
      ++items;
      EXPECT_LE(std::fabs(it->position().x - 1), 0.5f);
      EXPECT_LE(std::fabs(it->position().y - 2), 0.5f);
      EXPECT_EQ(it->body()->velocity, sv::Vec2(0, -1.5f));
    }
  EXPECT_EQ(items, 1);
  EXPECT_EQ(sv::Engine::objectCount(), objects + 1);
  sv::GameObject* boom = sv::FindObject("Explosion");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->position(), sv::Vec3(1, 2, 0));
  RunSeconds(0.15f);
  // The ship is inactive by now, yet its hit picture must be gone before the pool hands it out
  // again.
  EXPECT_EQ(e->gameObject().sprite()->sprite, e->sprites[0]);
  RunSeconds(1);
  EXPECT_FALSE(sv::FindObject("Explosion"));  // the wreck's flash removes itself
  EXPECT_EQ(sv::Engine::objectCount(), objects);
}

// The drop is drawn first (which of the 18 entries), then the offset's x, then
// its y; the entries are ten coins, then power, coin, bomb, coin, blue laser,
// coin, red laser and shield.
TEST_F(Enemies, ADeathDrawsItsDropThenTheOffsetAcrossThenUp) {
  const std::vector<std::string> table = {
      "ItemCoin", "ItemCoin", "ItemCoin", "ItemCoin",      "ItemCoin", "ItemCoin",
      "ItemCoin", "ItemCoin", "ItemCoin", "ItemCoin",      "ItemPower", "ItemCoin",
      "ItemBoom", "ItemCoin", "ItemBlueLaser", "ItemCoin", "ItemRedLaser", "ItemShield"};
  const char* kinds[] = {"ItemCoin", "ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"};
  for (uint64_t seed : {3u, 11u, 29u, 40u, 77u, 123u}) {
    Enemy* e = LaunchEnemy("Enemy2", {-1, 2.5f, 0});
    ASSERT_EQ(e->itemObjs, table);
    // Seeding right before the lethal hit makes the drop's draws the first ones. Seeding again
    // below and repeating the calls in the same order gives the same numbers; one more draw in the
    // death code, or a changed order, would break the match.
    sv::Random::Seed(seed);
    e->OnHit(20);
    ASSERT_FALSE(e->gameObject().activeSelf());
    sv::Random::Seed(seed);
    int k = sv::Random::Range(0, 18);
    float dx = sv::Random::Range(-0.5f, 0.5f);
    float dy = sv::Random::Range(-0.5f, 0.5f);
    std::vector<sv::GameObject*> dropped;
    std::string kind;
    for (const char* name : kinds)
      for (sv::GameObject* it : ActiveMembers(name)) {
        dropped.push_back(it);
        kind = name;
      }
    // With exactly one drop active, the kind noted in the loop is certainly this death's.
    ASSERT_EQ(dropped.size(), 1u) << seed;
    EXPECT_EQ(kind, table[k]) << seed;
    EXPECT_FLOAT_EQ(dropped[0]->position().x, -1 + dx) << seed;
    EXPECT_FLOAT_EQ(dropped[0]->position().y, 2.5f + dy) << seed;
    EXPECT_EQ(dropped[0]->position().z, 0) << seed;
    dropped[0]->SetActive(false);
    Step();
  }
}

TEST_F(Enemies, TwoLethalHitsInOneFrameDestroyOnce) {
  Enemy* e = LaunchEnemy("Enemy2", {0, 1, 0});
  // Enemy2 has 20 health, so each of the three hits would be lethal alone; score and count must
  // still rise once.
  e->OnHit(500);
  e->OnHit(500);
  e->OnHit(500);
  EXPECT_EQ(ship().score, e->enemyScore);
  EXPECT_EQ(global().hitEnemyNum, 1);
}

TEST_F(Enemies, TheBombsFiveHundredDestroysSmallShipsButNotABoss) {
  for (const char* kind : {"Enemy0", "Enemy1", "Enemy2", "Enemy12", "Enemy13", "Enemy14", "Enemy15"}) {
    Enemy* e = LaunchEnemy(kind, {0, 1, 0});
    e->OnHit(500);
    EXPECT_FALSE(e->gameObject().activeSelf()) << kind;
  }
  // SpawnNow is used because the spawner sets a boss's health. LaunchEnemy would leave it unset,
  // and surviving 500 would then say nothing about the game.
  sv::GameObject* boss = SpawnNow("B", 2);
  ASSERT_TRUE(boss);
  boss->GetComponent<Enemy>()->OnHit(500);
  EXPECT_TRUE(boss->activeSelf());
  // The value is 1 while a boss is in the field and becomes 2 when it dies.
  EXPECT_EQ(gm().bossStat, 1);
}

TEST_F(Enemies, ABossDeathEndsTheStage) {
  sv::GameObject* boss = SpawnNow("C", 2);
  Enemy* e = boss->GetComponent<Enemy>();
  // The cast drops any fraction, so the test relies on the boss having whole health; a remainder
  // would leave it alive.
  e->OnHit(static_cast<int>(e->health));
  EXPECT_FALSE(boss->activeSelf());
  EXPECT_EQ(gm().bossStat, 2);
  EXPECT_EQ(ship().score, e->enemyScore);
  RunSeconds(5.1f);  // the ship is alive: the fly-out chain has begun
  EXPECT_TRUE(ship().isStageFinish);
}

TEST_F(Enemies, PlayerBulletsHurtOnContactButNotABossWhileTheShipIsAway) {
  // The bullet is put right on its target and given no speed, so contact alone is tested, not
  // flight.
  auto fire = [this](sv::Vec3 at) {
    sv::GameObject* b = pools().MakeObj("PlayerBulletA");
    b->SetPosition(at);
    return b;
  };
  Enemy* small = LaunchEnemy("Enemy0", {-2, 1, 0});
  sv::GameObject* b1 = fire({-2, 1, 0});
  Step(2);
  EXPECT_FALSE(b1->activeSelf());
  EXPECT_EQ(small->health, 100 - b1->GetComponent<Bullet>()->dmg);

  sv::GameObject* boss = SpawnNow("D", 2);
  Enemy* e = boss->GetComponent<Enemy>();
  boss->SetPosition({1, 2, 0});
  float full = e->health;
  shipObject().SetActive(false);
  sv::GameObject* b2 = fire({1, 2, 0});
  Step(2);
  EXPECT_TRUE(b2->activeSelf());  // flies on
  EXPECT_EQ(e->health, full);
  b2->SetActive(false);
  // The second bullet leaves and a frame passes before the ship returns, so the health lost below
  // can come only from the third.
  Step();
  shipObject().SetActive(true);
  sv::GameObject* b3 = fire({1, 2, 0});
  Step(2);
  EXPECT_FALSE(b3->activeSelf());
  EXPECT_LT(e->health, full);
}

TEST_F(Enemies, TheOuterFrameTakesSmallShipsButBossesStay) {
  Enemy* small = LaunchEnemy("Enemy2", {0, -6.5f, 0});
  small->gameObject().Rotate(-45);
  small->gameObject().body()->velocity = {0, -2};
  sv::GameObject* boss = SpawnNow("E", 2);
  boss->SetPosition({0, -6.5f, 0});
  boss->body()->velocity = {0, -2};
  // Both would fall from -6.5 to about -9.5, the same path out of the field, so only the kind of
  // ship decides who is taken.
  RunSeconds(1.5f);
  EXPECT_FALSE(small->gameObject().activeSelf());
  EXPECT_EQ(small->gameObject().localAngle, 0);
  EXPECT_TRUE(boss->activeSelf());
}

TEST_F(Enemies, AboutThirteenInEighteenDropsAreCoinsAndNoDeathDropsNothing) {
  std::map<std::string, int> drops;
  // 540 is 18 times 30: about 390 coins and 30 of each other kind are expected. The tolerance of
  // 0.06 allows some 32 coins either way, about three standard deviations.
  const int deaths = 540;
  for (int i = 0; i < deaths; ++i) {
    Enemy* e = LaunchEnemy("Enemy2", {0, 1, 0});
    e->OnHit(100);
    int found = 0;
    for (const char* kind : {"ItemCoin", "ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"})
      for (sv::GameObject* it : ActiveMembers(kind)) {
        ++found;
        ++drops[kind];
        // Each drop is put back at once, so the count of the next death starts from zero and no
        // pool runs dry.
        it->SetActive(false);
      }
    ASSERT_EQ(found, 1) << "death " << i;
    Step();
  }
  EXPECT_NEAR(drops["ItemCoin"] / static_cast<double>(deaths), 13.0 / 18, 0.06);
  for (const char* kind : {"ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"})
    EXPECT_GT(drops[kind], 0) << kind;
}

}  // namespace
}  // namespace svtest
