// Power-up timers and the HUD: score, stage, bomb icons and button.
#include "director/number_format.h"
#include "game/game_fixture.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace svtest {
namespace {

// Drives the director's timed power-ups and HUD updates directly and reads back the flags, timers,
// objects, icons and texts they leave. Each fixture test starts from a freshly booted game, starts
// a power-up through its Init call and lets frames pass. A test that starts a new stage calls
// QuietClock again before it goes on. The number format cases at the end need no game at all.
class PowerUps : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
  // Seconds until the flag drops, stepping frames.
  float RunTime(const bool& flag) {
    int frames = 0;
    // The flag is a reference to the director's own field, so a change made during Step ends the
    // loop; a copy would never change. The cap of 6,000 frames turns a flag that never drops into
    // a failed time check instead of a hang.
    while (flag && frames < 60 * 100) {
      Step();
      ++frames;
    }
    return frames * kDt;
  }
};

TEST_F(PowerUps, EachRunsItsLimitThenStopsAtZero) {
  struct Case { void (GameManager::*start)(); bool GameManager::*flag; float GameManager::*timer;
                sv::ObjRef GameManager::*object; };
  for (Case c : {Case{&GameManager::InitLaserBlueTime, &GameManager::flagLaserBlueTime,
                      &GameManager::laserBlueTime, &GameManager::laserBlue},
                 Case{&GameManager::InitLaserRedTime, &GameManager::flagLaserRedTime,
                      &GameManager::laserRedTime, &GameManager::laserRed},
                 Case{&GameManager::InitShieldTime, &GameManager::flagShieldTime,
                      &GameManager::shieldTime, &GameManager::shield}}) {
    (gm().*c.start)();
    EXPECT_TRUE((gm().*c.object).get()->activeSelf());
    float t = RunTime(gm().*c.flag);
    EXPECT_NEAR(t, 20, 0.02f);
    EXPECT_EQ(gm().*c.timer, 0);
    EXPECT_FALSE((gm().*c.object).get()->activeSelf());
  }
  // Each power-up ran out before the next began, so no laser ever replaced a running one, which is
  // what sets this flag.
  EXPECT_FALSE(gm().toggleDelay);
}

TEST_F(PowerUps, ARewardDoublesTheNextStageOnly) {
  // The flag must be up before StageStart, which is where the limits go from 20 to 40.
  global().flagRewardItems = true;
  gm().StageStart();
  QuietClock();
  EXPECT_EQ(gm().maxLaserBlueTime, 40);
  EXPECT_EQ(gm().maxLaserRedTime, 40);
  EXPECT_EQ(gm().maxShieldTime, 40);
  gm().InitShieldTime();
  EXPECT_NEAR(RunTime(gm().flagShieldTime), 40, 0.02f);
  gm().StageEndDo();  // clearing the stage spends the reward
  gm().StageStart();
  QuietClock();
  EXPECT_EQ(gm().maxLaserBlueTime, 20);
}

TEST_F(PowerUps, OneLaserSwitchesTheOtherOffAndLeavesItsTimer) {
  gm().InitLaserBlueTime();
  RunSeconds(5);
  gm().InitLaserRedTime();
  EXPECT_FALSE(gm().flagLaserBlueTime);
  EXPECT_FALSE(gm().laserBlue.get()->activeSelf());
  EXPECT_NEAR(gm().laserBlueTime, 5, 0.02f);
  EXPECT_TRUE(gm().toggleDelay);
  EXPECT_EQ(gm().laserRedDelay, 0);
  RunSeconds(2);
  gm().InitLaserBlueTime();
  EXPECT_FALSE(gm().flagLaserRedTime);
  EXPECT_FALSE(gm().laserRed.get()->activeSelf());
  EXPECT_NEAR(gm().laserRedTime, 2, 0.02f);
  EXPECT_EQ(gm().laserBlueTime, 0);  // every start begins at 0
}

TEST_F(PowerUps, AfterABossAlarmALaserStartsAFreshRun) {
  gm().InitLaserBlueTime();
  RunSeconds(8);
  gm().LaserAttackStop();
  EXPECT_FALSE(gm().flagLaserBlueTime);
  EXPECT_NEAR(gm().laserBlueTime, 8, 0.02f);
  gm().InitLaserBlueTime();
  // A timer resumed at 8 would leave only 12 s; the full 20 s proves that the start reset it.
  EXPECT_NEAR(RunTime(gm().flagLaserBlueTime), 20, 0.02f);
}

TEST_F(PowerUps, TimersStandStillWhilePaused) {
  gm().InitShieldTime();
  RunSeconds(3);
  sv::Time::SetTimeScale(0);
  RunSeconds(30);
  EXPECT_NEAR(gm().shieldTime, 3, 0.02f);
  sv::Time::SetTimeScale(1);
}

TEST_F(PowerUps, DisablingTheShieldStopsItAtOnce) {
  gm().InitShieldTime();
  RunSeconds(4);
  gm().disableShield();
  EXPECT_FALSE(gm().flagShieldTime);
  // Unlike a laser switched off by the other one, a disabled shield also loses its elapsed time.
  EXPECT_EQ(gm().shieldTime, 0);
  EXPECT_FALSE(gm().shield.get()->activeSelf());
}

TEST_F(PowerUps, BombIconsAndButtonFollowTheCount) {
  struct Case { int count; float alpha[3]; bool button; };
  // Icon i is lit when i is below the count: 2 gives 1, 1, 0, and 5 lights the same three as 3.
  for (Case c : {Case{0, {0, 0, 0}, false}, Case{1, {1, 0, 0}, true}, Case{2, {1, 1, 0}, true},
                 Case{3, {1, 1, 1}, true}, Case{5, {1, 1, 1}, true}, Case{-1, {0, 0, 0}, true}}) {
    gm().UpdateBoomIcon(c.count);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(gm().boomImage[i].get()->color.a, c.alpha[i]) << c.count << " icon " << i;
      EXPECT_EQ(gm().boomImage[i].get()->color.r, 1);
    }
    EXPECT_EQ(gm().boomButtonSet.get()->activeSelf(), c.button) << c.count;
  }
}

TEST_F(PowerUps, ScoreAndStageShowGroupedWholeNumbers) {
  ship().score = 1500;
  gm().DispTotalScore();
  EXPECT_EQ(gm().scoreText.get()->text, "1,500");
  // Stages count from 0, so 1233 is displayed as 1,234.
  gm().stage = 1233;
  gm().StageUpdate();
  EXPECT_EQ(gm().stageText.get()->text, "STAGE 1,234");
}

TEST(NumberFormat, GroupsThousandsAndRounds) {
  struct Case { double value; const char* text; };
  // Rounding comes before grouping, so 1499.5 becomes 1,500, and -0.2 becomes 0 without a minus
  // sign.
  for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1500, "1,500"},
                 Case{1234567, "1,234,567"}, Case{1499.5, "1,500"}, Case{12.4, "12"},
                 Case{-1500, "-1,500"}, Case{-0.2, "0"}, Case{100000, "100,000"}}) {
    EXPECT_EQ(FormatGrouped(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace svtest
