// Enemy spawning: letters to kinds, placement and first motion, boss entries,
// fast spawns while a laser runs, and an exhausted pool.
#include "effects/camera_control.h"
#include "game/game_fixture.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace svtest {
namespace {

// Drives the director's enemy spawning and checks what enters play. SetUp boots the game and then
// calls QuietClock. Tests bring an enemy in either through SpawnNow with a letter and a point, or
// by writing spawnList, spawnIndex and spawnEnd and then calling SpawnEnemy. The outcome is read
// back from the spawned object, the director's counters and flags, the global enemy count, and the
// log and audio records. Loops that spawn repeatedly switch each object off before the next pass.
class Spawning : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
  sv::Vec3 PointAt(int i) { return gm().spawnPoints[i].get()->position(); }
};

TEST_F(Spawning, SpawnPointsLieAroundTheFieldInsideTheFrame) {
  // An ASSERT, because the loops below index the points up to 8 and would read past the end of a
  // shorter list.
  ASSERT_EQ(gm().spawnPoints.size(), 9u);
  for (int i = 0; i <= 4; ++i) EXPECT_GT(PointAt(i).y, 6.5f) << i;
  for (int i = 5; i <= 8; ++i) {
    EXPECT_GT(std::abs(PointAt(i).x), 3.9f) << i;
    // One comparison covers both sides: points 5 and 6 must have a negative x, and points 7 and 8
    // must not.
    EXPECT_EQ(PointAt(i).x < 0, i <= 6) << i;
  }
}

struct LetterCase {
  const char* letter;
  // Also decides the expected launch: 5 and 6 enter from the left, 7 and 8 from the right, lower
  // numbers from above.
  int point;
  const char* kind;
};

class SpawnLetters : public Spawning, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(SpawnLetters, BringTheirKindToTheSpawnPointAndLaunchIt) {
  const LetterCase& c = GetParam();
  sv::GameObject* o = SpawnNow(c.letter, c.point);
  ASSERT_TRUE(o) << c.letter;
  EXPECT_EQ(o->name, c.kind);
  EXPECT_EQ(o->position(), PointAt(c.point));
  Enemy* e = o->GetComponent<Enemy>();
  // An enemy taken straight from its pool has no manager, as a stage end test asserts, so spawning
  // itself has to fill it in.
  EXPECT_EQ(e->player, gm().player);
  EXPECT_EQ(e->manager.get(), &gm());
  EXPECT_EQ(e->objectManager.get(), gm().objectManager.get());
  EXPECT_EQ(e->boomEffect, gm().bombEffect);
  sv::Vec2 v = o->body()->velocity;
  // Side entries cross the field at their own speed while sinking at a fixed 1. A dart with speed
  // 1.5 entering at point 8 therefore gets the velocity (-1.5, -1).
  if (c.point == 5 || c.point == 6) {
    EXPECT_EQ(o->angle(), 45);
    EXPECT_EQ(v, sv::Vec2(e->speed, -1));
  } else if (c.point >= 7) {
    EXPECT_EQ(o->angle(), -45);
    EXPECT_EQ(v, sv::Vec2(-e->speed, -1));
  } else if (e->type != 6) {
    EXPECT_EQ(o->angle(), 0);
    EXPECT_EQ(v, sv::Vec2(0, -e->speed));
  }
  EXPECT_EQ(global().allEnemyNum, 1);
}

// B to J run in step with Enemy3 to Enemy11. The last rows pin the fallback: an empty, doubled or
// unknown letter gives Enemy0. Since "L" gives Enemy0 too, the "l" row cannot tell folded case
// from the fallback.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnLetters,
    ::testing::Values(LetterCase{"L", 0, "Enemy0"}, LetterCase{"M", 1, "Enemy1"},
                      LetterCase{"S", 5, "Enemy2"}, LetterCase{"N", 8, "Enemy12"},
                      LetterCase{"O", 6, "Enemy13"}, LetterCase{"O", 7, "Enemy13"},
                      LetterCase{"P", 3, "Enemy14"}, LetterCase{"Q", 4, "Enemy15"},
                      LetterCase{"B", 2, "Enemy3"}, LetterCase{"C", 2, "Enemy4"},
                      LetterCase{"D", 2, "Enemy5"}, LetterCase{"E", 2, "Enemy6"},
                      LetterCase{"F", 2, "Enemy7"}, LetterCase{"G", 2, "Enemy8"},
                      LetterCase{"H", 2, "Enemy9"}, LetterCase{"I", 2, "Enemy10"},
                      LetterCase{"J", 2, "Enemy11"}, LetterCase{"l", 2, "Enemy0"},
                      LetterCase{"", 1, "Enemy0"}, LetterCase{"SS", 3, "Enemy0"},
                      LetterCase{"z", 2, "Enemy0"}),
    [](const auto& info) {
      // Test names must be unique and hold only letters, digits and underscores, so the empty
      // letter is spelled out and the point is appended: "O" gives letter_O_6 and letter_O_7, and
      // "l" at 2 gives letter_l_2_lower.
      return "letter_" + (std::string(info.param.letter).empty() ? std::string("empty")
                                                                 : std::string(info.param.letter)) +
             "_" + std::to_string(info.param.point) + (islower(info.param.letter[0]) ? "_lower" : "");
    });

TEST_F(Spawning, KamikazeFromAboveHomesInOnTheShip) {
  // Moved before the spawn, because the heading is compared right after it, with no frame in
  // between.
  shipObject().SetPosition({2, -3, 0});
  sv::GameObject* o = SpawnNow("O", 0);
  ASSERT_TRUE(o);
  EXPECT_TRUE(sv::Log::Contains("kamikaze!!!"));
  sv::Vec2 toShip = (sv::Vec2{2, -3} - PointAt(0).xy()).Normalized();
  sv::Vec2 v = o->body()->velocity;
  EXPECT_NEAR(v.Normalized().x, toShip.x, 1e-4f);
  EXPECT_NEAR(v.Normalized().y, toShip.y, 1e-4f);
  // The launch acts as an impulse of 7 on a resting body, so the speed depends on the mass: a mass
  // of 2 would give 3.5.
  EXPECT_NEAR(v.Length(), 7 / o->body()->mass, 1e-4f);
  EXPECT_EQ(o->angle(), 0);
}

TEST_F(Spawning, DartSpeedGrowsWithTheStageUpToFive) {
  struct Case { int stage; float speed; };
  // The cases fit 1.5 plus a twentieth of the stage, capped at 5: stage 69 gives 1.5 + 3.45 =
  // 4.95, stage 70 reaches exactly 5, and stage 500 stays there.
  for (Case c : {Case{0, 1.5f}, Case{20, 2.5f}, Case{69, 4.95f}, Case{70, 5}, Case{500, 5}}) {
    gm().stage = c.stage;
    sv::GameObject* o = SpawnNow("N", 2);
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->GetComponent<Enemy>()->speed, c.speed) << c.stage;
    EXPECT_FLOAT_EQ(o->body()->velocity.y, -c.speed) << c.stage;
    o->SetActive(false);
  }
}

TEST_F(Spawning, BossHealthFollowsTheStage) {
  struct Case { int stage; float health; };
  // The cases fit a base plus ten per stage, where the base is 800 below stage 10 and 1500 from
  // there on: 800 + 90 = 890 at stage 9, 1500 + 250 = 1750 at stage 25.
  for (Case c : {Case{0, 800}, Case{9, 890}, Case{10, 1600}, Case{25, 1750}}) {
    gm().stage = c.stage;
    sv::GameObject* o = SpawnNow("F", 2);
    ASSERT_TRUE(o);
    Enemy* e = o->GetComponent<Enemy>();
    EXPECT_EQ(e->health, c.health) << c.stage;
    // Health and its full value start equal, which matches the bar's fill of 1; the bar itself
    // stays hidden at entry.
    EXPECT_EQ(e->healthAll, c.health) << c.stage;
    EXPECT_FALSE(e->healthBar.get()->activeSelf());
    EXPECT_EQ(e->healthBarFill.get()->fillAmount, 1);
    o->SetActive(false);
  }
}

TEST_F(Spawning, ABossEntrySoundsTheAlarmAndStopsTheLasers) {
  // Started before the boss enters, so that there is a running laser for the entry to stop.
  gm().InitLaserBlueTime();
  sv::GameObject* boss = SpawnNow("B", 2);
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->name, "Enemy3");
  EXPECT_EQ(gm().bossStat, 1);
  EXPECT_FALSE(gm().flagLaserBlueTime);
  EXPECT_FALSE(gm().laserBlue.get()->activeSelf());
  // With the laser gone the next entry is the script's, not a fast spawn.
  gm().countFastSpawn = 5;
  sv::GameObject* next = SpawnNow("M", 1);
  EXPECT_EQ(next->name, "Enemy1");
  // A fast spawn would have lowered this to 4 and brought an Enemy12.
  EXPECT_EQ(gm().countFastSpawn, 5);
}

// A mine or kamikaze entering sounds its own short cue "warning2" once; the
// boss alarm's "warning" comes again 1.5 s later, and only the alarm shakes
// the camera.
TEST_F(Spawning, WarningsAndTheCameraShakeGoWithTheirLetters) {
  // Both warning counts are totals since the record was cleared, so an alarm that sounds and
  // repeats once reads 1, then 2.
  struct Case { const char* letter; int point; int warningsAtOnce, warningsLater, shortCues; bool alarm; };
  for (Case c : {Case{"O", 6, 0, 0, 1, false}, Case{"Q", 4, 0, 0, 1, false}, Case{"P", 3, 0, 0, 0, false},
                 Case{"N", 8, 0, 0, 0, false}, Case{"L", 0, 0, 0, 0, false}, Case{"B", 2, 1, 2, 0, true},
                 Case{"J", 2, 1, 2, 0, true}}) {
    // A boss pass leaves this at 1; without the reset, the check for "J" could pass on what "B"
    // left behind.
    gm().bossStat = 0;
    RunSeconds(2);  // earlier shakes and warning repeats are over
    // Cleared only after the wait, or a late repeat from the previous pass would be counted for
    // this letter.
    sv::Audio::ClearRecord();
    sv::Log::ClearBuffer();
    sv::GameObject* o = SpawnNow(c.letter, c.point);
    ASSERT_TRUE(o) << c.letter;
    EXPECT_EQ(sv::Audio::playCount("warning"), c.warningsAtOnce) << c.letter;
    EXPECT_EQ(sv::Audio::playCount("warning2"), c.shortCues) << c.letter;
    EXPECT_EQ(gm().bossStat, c.alarm ? 1 : 0) << c.letter;
    EXPECT_EQ(sv::Log::Contains("Camera Shake"), c.alarm) << c.letter;
    if (c.alarm) {
      EXPECT_FLOAT_EQ(CameraControl::Main()->shakes, 0.1f) << c.letter;
    }
    RunSeconds(2);
    EXPECT_EQ(sv::Audio::playCount("warning"), c.warningsLater) << c.letter;
    EXPECT_EQ(sv::Audio::playCount("warning2"), c.shortCues) << c.letter << ": no repeat";
    o->SetActive(false);
  }
}

TEST_F(Spawning, ABossDescendsThenStops) {
  sv::GameObject* boss = SpawnNow("G", 2);
  float y0 = boss->position().y;
  // Two samples: after 2.5 s the boss only has to be lower than it started, and by 3.5 s it must
  // be at rest.
  RunSeconds(2.5f);
  EXPECT_LT(boss->position().y, y0);
  RunSeconds(1);
  EXPECT_EQ(boss->body()->velocity, sv::Vec2(0, 0));
  float stopped = boss->position().y;
  EXPECT_GT(stopped, 2);  // it waits in the upper half of the field
  EXPECT_LT(stopped, 5.5f);
}

TEST_F(Spawning, WhileALaserRunsDartsRushInWithoutUsingTheScript) {
  gm().spawnList = {Spawn{1.5f, "M", 1}, Spawn{2, "S", 3}, Spawn{5, "B", 2}};
  gm().spawnIndex = 0;
  gm().spawnEnd = false;
  // Two fast spawns are granted, so the first two calls bring darts and the third falls back to
  // the script although the laser was never stopped.
  gm().countFastSpawn = 2;
  gm().InitLaserBlueTime();
  for (int call = 0; call < 2; ++call) {
    int before = ActiveCount("Enemy12");
    gm().SpawnEnemy();
    EXPECT_EQ(ActiveCount("Enemy12"), before + 1);
    EXPECT_EQ(gm().spawnIndex, 0);
    // The delay may be either value and the side point any of four, so the test does not depend on
    // which is picked.
    EXPECT_TRUE(gm().maxSpawnDelay == 0.5f || gm().maxSpawnDelay == 0.7f);
    sv::GameObject* dart = ActiveMembers("Enemy12").back();
    bool atSide = false;
    // Exact equality works because no frame runs between the spawn and the check, so the dart has
    // not moved yet.
    for (int p = 5; p <= 8; ++p) atSide = atSide || dart->position() == PointAt(p);
    EXPECT_TRUE(atSide);
  }
  EXPECT_EQ(gm().countFastSpawn, 0);
  gm().SpawnEnemy();
  EXPECT_EQ(ActiveCount("Enemy1"), 1);
  EXPECT_EQ(gm().spawnIndex, 1);
  // After an entry is released, the delay becomes that of the following one: "M" has come in, so
  // the 2 s of "S" now apply.
  EXPECT_EQ(gm().maxSpawnDelay, 2);
  // Two darts and one script ship: fast spawns count as enemies too.
  EXPECT_EQ(global().allEnemyNum, 3);
}

TEST_F(Spawning, RedLaserBringsFastSpawnsToo) {
  gm().spawnList = {Spawn{1, "M", 1}, Spawn{5, "B", 2}};
  gm().spawnIndex = 0;
  gm().spawnEnd = false;
  gm().countFastSpawn = 1;
  gm().InitLaserRedTime();
  gm().SpawnEnemy();
  EXPECT_EQ(ActiveCount("Enemy12"), 1);
  EXPECT_EQ(gm().spawnIndex, 0);
}

TEST_F(Spawning, TheLastEntrySetsSpawnEnd) {
  gm().spawnList = {Spawn{1, "S", 1}, Spawn{5, "C", 2}};
  gm().spawnIndex = 0;
  gm().spawnEnd = false;
  gm().SpawnEnemy();
  EXPECT_FALSE(gm().spawnEnd);
  EXPECT_EQ(gm().maxSpawnDelay, 5);
  // This releases the boss, moving the index to 2, the length of the list, and that is when
  // spawnEnd turns true.
  gm().SpawnEnemy();
  EXPECT_TRUE(gm().spawnEnd);
  EXPECT_EQ(gm().spawnIndex, 2);
}

TEST_F(Spawning, AnExhaustedPoolLeavesTheEntryDueAgain) {
  // Takes ships until MakeObj returns null, so the spawn below finds none free.
  while (pools().MakeObj("Enemy0")) {
  }
  gm().spawnList = {Spawn{1, "L", 1}, Spawn{2, "S", 1}, Spawn{5, "B", 2}};
  gm().spawnIndex = 0;
  gm().spawnEnd = false;
  // Set to the first entry's own delay; a successful spawn would have replaced it with the 2 of
  // the second entry.
  gm().maxSpawnDelay = 1;
  gm().SpawnEnemy();
  // The index stays put, so the next call tries the same entry again and no ship of the script is
  // lost.
  EXPECT_EQ(gm().spawnIndex, 0);
  EXPECT_EQ(gm().maxSpawnDelay, 1);
  EXPECT_FALSE(gm().spawnEnd);
  EXPECT_EQ(global().allEnemyNum, 1);  // counted before the pool was asked
  // A boss whose pool is empty has still sounded its alarm.
  while (pools().MakeObj("Enemy3")) {
  }
  gm().spawnList = {Spawn{5, "B", 2}};
  gm().spawnIndex = 0;
  gm().SpawnEnemy();
  EXPECT_EQ(gm().bossStat, 1);
  EXPECT_EQ(gm().spawnIndex, 0);
  // Fast spawns pay their count even when no dart is free.
  while (pools().MakeObj("Enemy12")) {
  }
  gm().countFastSpawn = 3;
  gm().InitLaserBlueTime();
  gm().SpawnEnemy();
  EXPECT_EQ(gm().countFastSpawn, 2);
}

TEST_F(Spawning, TheStationEntersAsTheBossOfItsStage) {
  sv::GameObject* station = gm().enemyStation.get();
  sv::GameObject* center = gm().enemyCenter.get();
  ASSERT_TRUE(station && center);
  gm().spawnList = {Spawn{5, "Z", 2}};
  gm().spawnIndex = 0;
  gm().spawnEnd = false;
  // Remembered before the spawn, so the check holds whichever value the scene gives the core's own
  // flag.
  bool coreOwnFlag = center->activeSelf();
  gm().SpawnEnemy();
  EXPECT_TRUE(station->activeSelf());
  // The core is a part of the station: shown with it, never switched itself.
  EXPECT_EQ(center->activeSelf(), coreOwnFlag);
  EXPECT_TRUE(center->activeInHierarchy());
  EXPECT_EQ(station->position(), PointAt(2));
  EXPECT_EQ(center->position(), PointAt(2));
  EXPECT_EQ(gm().bossStat, 1);
  EXPECT_EQ(global().allEnemyNum, 1);
  EXPECT_TRUE(gm().spawnEnd);
}

}  // namespace
}  // namespace svtest
