// A whole station stage from a saved game: stage 21 (index 20) is generated
// with the station as its boss; the ship shoots it down, the stage ends in
// the results, and leaving them starts stage 22.
#include "enemies/station.h"
#include "game/game_fixture.h"
#include "platform/physics.h"

namespace svtest {
namespace {

class StationStage : public GameTest {};

TEST_F(StationStage, TheStationEndsItsStageAndTheNextOneStarts) {
  Boot(sv::StoreData{{{"Stage", 20}, {"Power", 3}, {"Boom", 3}}, {{"Score", 0}}}, 5);
  ASSERT_EQ(gm().stage, 20);
  ASSERT_FALSE(gm().spawnList.empty());
  EXPECT_EQ(gm().spawnList.back().type, "Z");
  // Straight to the boss, the ship untouchable but firing as ever.
  gm().spawnIndex = static_cast<int>(gm().spawnList.size()) - 1;
  shipObject().collider()->enabled = false;
  Station& s = *gm().enemyStation.get()->GetComponent<Station>();
  float t = 0;
  while (!s.gameObject().activeSelf() && t < 20) {
    RunSeconds(0.1f);
    t += 0.1f;
  }
  ASSERT_TRUE(s.gameObject().activeSelf());
  EXPECT_EQ(s.healthAll, 2200);
  EXPECT_EQ(gm().bossStat, 1);
  // The station comes to rest above the ship, which shoots it down.
  t = 0;
  while (s.gameObject().activeSelf() && t < 60) {
    RunSeconds(0.5f);
    t += 0.5f;
  }
  ASSERT_FALSE(s.gameObject().activeSelf()) << "the station still stands with " << s.health;
  EXPECT_EQ(gm().bossStat, 2);
  EXPECT_GE(global().stageScore, 5000);
  RunSeconds(5 + 3 + 5 + 0.2f);  // the fly-out
  EXPECT_EQ(gm().bossStat, 3);
  RunSeconds(4);
  sv::GameObject* results = gm().achieveMenu.get();
  ASSERT_TRUE(results && results->activeSelf());
  gm().AchieveContinue();  // what the panel's continue button does
  RunSeconds(2.1f);
  EXPECT_EQ(gm().stage, 21);
  EXPECT_EQ(gm().bossStat, 0);
  EXPECT_TRUE(shipObject().activeSelf());
  EXPECT_FALSE(s.gameObject().activeSelf());
  EXPECT_NE(gm().spawnList.back().type, "Z");  // a ship boss this time
}

}  // namespace
}  // namespace svtest
