// The end of a stage: the fly-out chain after the boss, the watchdog, the
// step to the next stage and the way to the end scene.
#include "game/game_fixture.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace svtest {
namespace {

// Follows a stage from the boss's death to the start of the next one, mostly by running the clock
// to just before and just after each deadline. Destroying the boss sets bossStat to 2; the ship
// then halts, flies off the top, and the clear sets bossStat to 3. A watchdog pushes the chain on
// if it stalls in state 2. CloseThisStage then raises the stage number and brings the ship back
// after a second, if lives remain. Some tests call a step directly or write the director's fields
// to reach a state without playing up to it.
class StageEnd : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
  std::string Banner() {
    return gm().stageAnim.get()->gameObject().GetComponentInChildren<sv::UIText>()->text;
  }
  void KillBoss() {
    sv::GameObject* boss = SpawnNow("B", 2);
    Enemy* e = boss->GetComponent<Enemy>();
    // One hit as large as the boss's whole health, so the helper works at any stage's health.
    e->OnHit(static_cast<int>(e->health));
  }
};

TEST_F(StageEnd, WithTheShipAliveItFliesOffAndTheStageClears) {
  KillBoss();
  EXPECT_EQ(gm().bossStat, 2);
  // Started only now because a boss entry switches the lasers off.
  gm().InitLaserRedTime();  // picked up after the boss went down
  gm().InitShieldTime();

  // The samples fall at 4.9 and 5.1 s, 7.9 and 8.1 s, then 12.9 and 13.1 s, around deadlines of 5,
  // 8 and 13 s after the boss's death.
  RunSeconds(4.9f);  // the ship goes on as before for 5 s
  EXPECT_FALSE(ship().isStageFinish);
  EXPECT_TRUE(gm().boomButtonSet.get()->activeSelf());
  RunSeconds(0.2f);
  EXPECT_TRUE(ship().isStageFinish);
  EXPECT_EQ(shipObject().body()->velocity, sv::Vec2(0, 0));
  EXPECT_FALSE(gm().boomButtonSet.get()->activeSelf());
  EXPECT_FALSE(gm().flagShieldTime);
  EXPECT_FALSE(gm().flagLaserRedTime);
  EXPECT_FALSE(gm().shield.get()->activeSelf());
  EXPECT_FALSE(gm().laserRed.get()->activeSelf());
  EXPECT_GT(gm().shieldTime, 0);  // the timers keep their values
  EXPECT_GT(gm().laserRedTime, 0);

  RunSeconds(2.8f);
  EXPECT_EQ(shipObject().body()->velocity, sv::Vec2(0, 0));
  RunSeconds(0.2f);
  EXPECT_EQ(shipObject().body()->velocity, sv::Vec2(0, 4));
  float y = shipObject().position().y;

  RunSeconds(4.8f);
  EXPECT_EQ(gm().bossStat, 2);
  // At speed 4 the ship covers about 19.2 units in these 4.8 s.
  EXPECT_GT(shipObject().position().y, y + 18);  // well off the top
  RunSeconds(0.2f);
  EXPECT_EQ(gm().bossStat, 3);
  EXPECT_FALSE(shipObject().activeSelf());
  EXPECT_EQ(Banner(), "STAGE 1\nCLEAR");
  EXPECT_EQ(gm().fadeAnim.get()->current(), "Out");
  EXPECT_EQ(gm().shieldTime, 0);
  // Runs well past the 15 s at which the watchdog would have spoken.
  RunSeconds(20);
  EXPECT_FALSE(sv::Log::Contains("boss die check!!!"));  // the chain ended in time
}

// A boss that never met the spawner (its `manager` unset) still ends the stage
// through the play scene's director, not only by the watchdog 15 s later.
TEST_F(StageEnd, ABossWithoutItsDirectorStillEndsTheStage) {
  sv::GameObject* boss = pools().MakeObj("Enemy7");
  ASSERT_TRUE(boss);
  Enemy* e = boss->GetComponent<Enemy>();
  ASSERT_FALSE(e->manager.get());
  e->health = 10;
  e->OnHit(10);
  EXPECT_EQ(gm().bossStat, 2);
  // Just past the normal 5 s wait; the watchdog could not have acted yet.
  RunSeconds(5.1f);
  EXPECT_TRUE(ship().isStageFinish);
  EXPECT_FALSE(sv::Log::Contains("boss die check!!!"));
}

TEST_F(StageEnd, WithTheShipGoneTheStageClearsOneSecondLater) {
  // Switched off before the boss dies, so the short one-second path is taken instead of the
  // fly-out.
  shipObject().SetActive(false);
  KillBoss();
  RunSeconds(0.9f);
  EXPECT_EQ(gm().bossStat, 2);
  RunSeconds(0.2f);
  EXPECT_EQ(gm().bossStat, 3);
  EXPECT_EQ(Banner(), "STAGE 1\nCLEAR");
}

TEST_F(StageEnd, StageClearEndsTheDoubledPowerUps) {
  global().flagRewardItems = true;
  gm().StageEndDo();
  EXPECT_FALSE(global().flagRewardItems);
  EXPECT_EQ(gm().bossStat, 3);
}

TEST_F(StageEnd, WatchdogForcesAStalledChainOnOnce) {
  gm().bossStat = 2;  // destroyed, but nobody called StageEnd
  RunSeconds(14.9f);
  EXPECT_FALSE(sv::Log::Contains("boss die check!!!"));
  RunSeconds(0.2f);
  EXPECT_EQ(sv::Log::Count("boss die check!!!"), 1);
  EXPECT_TRUE(ship().isStageFinish);
  EXPECT_EQ(gm().bossDieStep, 3);
  // Long enough for the forced chain to finish and for a second watchdog period to pass, so a
  // repeated alarm would show in the count.
  RunSeconds(40);
  EXPECT_EQ(sv::Log::Count("boss die check!!!"), 1);
  EXPECT_EQ(gm().bossStat, 3);  // the forced chain went on to the clear
}

TEST_F(StageEnd, WatchdogStandsDownWhenTheBossStateMovesOn) {
  gm().bossStat = 2;
  RunSeconds(10);
  // Ten seconds in, the state leaves 2. The next ten cross the 15 s mark, where a watchdog still
  // counting would have logged.
  gm().bossStat = 3;
  RunSeconds(10);
  EXPECT_EQ(gm().bossDieStep, 0);
  EXPECT_EQ(gm().bossDieTime, 0);
  EXPECT_FALSE(sv::Log::Contains("boss die check!!!"));
  gm().bossDieStep = 3;
  gm().bossDieTime = 2;
  gm().initBossDieCheck();
  EXPECT_EQ(gm().bossDieStep, 0);
  EXPECT_EQ(gm().bossDieTime, 0);
}

TEST_F(StageEnd, ClosingAStageBringsTheShipBackAndStartsTheNext) {
  gm().StageEndDo();
  gm().spawnReady = true;
  // Drops what booting logged, so the "Fixed Spawn!!!" found below belongs to the new stage.
  sv::Log::ClearBuffer();
  gm().CloseThisStage();
  // Stages count from 0: this 1 is stored as it is but shown as "STAGE 2".
  EXPECT_EQ(gm().stage, 1);
  EXPECT_FALSE(gm().spawnReady);
  EXPECT_FALSE(gm().spawnEnd);
  RunSeconds(0.9f);
  EXPECT_FALSE(shipObject().activeSelf());
  RunSeconds(0.2f);
  EXPECT_TRUE(shipObject().activeSelf());
  EXPECT_EQ(shipObject().position(), sv::Vec3(0, -3.5f, 0));
  EXPECT_EQ(shipObject().body()->velocity, sv::Vec2(0, 0));
  EXPECT_FALSE(ship().isStageFinish);
  EXPECT_EQ(ship().boomCount, 3);
  EXPECT_EQ(gm().bossStat, 0);
  EXPECT_EQ(Banner(), "STAGE 2\nSTART");
  EXPECT_EQ(gm().stageText.get()->text, "STAGE 2");
  EXPECT_TRUE(sv::Log::Contains("Fixed Spawn!!!"));
  EXPECT_EQ(sv::Store::GetInt("Stage"), 1);
  // The spawn clock is armed again by about 4.2 s after the close, some 3 s after the ship's
  // return.
  RunSeconds(3.1f);
  EXPECT_TRUE(gm().spawnReady);
}

TEST_F(StageEnd, AfterStageNineHundredNinetyNineComesStageOne) {
  // 998 is shown as stage 999; the next step would make 999 and wraps to 0 instead.
  gm().stage = 998;
  gm().CloseThisStage();
  EXPECT_EQ(gm().stage, 0);
  sv::Log::ClearBuffer();
  RunSeconds(1.1f);
  EXPECT_TRUE(sv::Log::Contains("Fixed Spawn!!!"));
  EXPECT_EQ(gm().stageText.get()->text, "STAGE 1");
}

TEST_F(StageEnd, NoLivesLeftMeansNoShipForTheNextStage) {
  gm().StageEndDo();
  // Set before closing the stage; the 2 s that follow are twice the usual delay of the ship's
  // return.
  ship().life = 0;
  gm().CloseThisStage();
  RunSeconds(2);
  EXPECT_FALSE(shipObject().activeSelf());
}

TEST_F(StageEnd, LeavingForTheEndSceneEndsTheDoubledPowerUps) {
  global().flagRewardItems = true;
  gm().GotoEndScene();
  EXPECT_FALSE(global().flagRewardItems);
}

}  // namespace
}  // namespace svtest
