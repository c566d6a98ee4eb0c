// The shield: its seconds label, what it destroys, what passes through it,
// and the stage won on the spot when it rams a boss or the station.
#include <cmath>

#include "effects/shleld_effect.h"
#include "game/game_fixture.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace svtest {
namespace {

class Shield : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
    ship().isStageFinish = true;  // no volleys in the way
    RunSeconds(3.1f);             // past the ship's safe window
  }
  sv::GameObject& shieldObject() { return *gm().shield.get(); }
  ShleldEffect& shield() { return *shieldObject().GetComponent<ShleldEffect>(); }
  std::string Label() { return shield().Second.get()->text; }
  std::string Banner() { return gm().stageAnim.get()->gameObject().GetComponentInChildren<sv::UIText>()->text; }
  sv::Vec3 Beside() { return shipObject().position() + sv::Vec3{0.7f, 0.4f, 0}; }
};

// "20" as it comes on, then one less for each second of gathered frame time,
// the rest of the frame past the second dropped; never below "0".
TEST_F(Shield, ItsLabelCountsTheSecondsDown) {
  struct Case { float frame; float max; std::vector<std::pair<int, std::string>> labels; };
  for (const Case& c : {Case{1 / 60.f, 20, {{0, "20"}, {59, "20"}, {62, "19"}, {118, "19"}, {124, "18"}}},
                        Case{0.3f, 20, {{3, "20"}, {4, "19"}, {7, "19"}, {8, "18"}}},
                        Case{0.25f, 2.7f, {{0, "3"}, {3, "3"}, {4, "1"}, {8, "0"}, {20, "0"}}},
                        Case{1 / 60.f, 1500, {{0, "1,500"}, {61, "1,499"}}}}) {
    gm().maxShieldTime = c.max;
    shieldObject().SetActive(true);
    EXPECT_EQ(shield().time, static_cast<int>(c.max));
    int frame = 0;
    for (const auto& [at, label] : c.labels) {
      for (; frame < at; ++frame) sv::Engine::Frame(c.frame);
      EXPECT_EQ(Label(), label) << "frame " << c.frame << " after " << at;
    }
    shieldObject().SetActive(false);
  }
}

TEST_F(Shield, ItComesOnWithTheShieldPowerUp) {
  gm().InitShieldTime();
  EXPECT_TRUE(shieldObject().activeSelf());
  EXPECT_EQ(Label(), "20");
  RunSeconds(2.05f);
  EXPECT_EQ(Label(), "18");
  gm().disableShield();
  gm().InitShieldTime();
  EXPECT_EQ(Label(), "20");  // every activation counts from the full time
}

// Ships, bullets and beams against the shield: ships are destroyed where they
// are, with nothing for the player but the hit count; bullets vanish with a
// "shoot"; beams pass and the shield stays.
TEST_F(Shield, ItDestroysShipsAndBulletsButNotBeams) {
  gm().InitShieldTime();
  Enemy* e = LaunchEnemy("Enemy0", Beside());
  sv::Vec3 at = e->gameObject().position();
  sv::Audio::ClearRecord();
  Step(2);
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_EQ(global().hitEnemyNum, 1);
  EXPECT_EQ(ship().score, 0);
  EXPECT_EQ(ship().life, 3);
  EXPECT_TRUE(shipObject().activeSelf());
  EXPECT_EQ(sv::Audio::playCount("explosion"), 1);
  sv::GameObject* boom = sv::FindObject("Explosion");
  ASSERT_TRUE(boom);
  EXPECT_NEAR(boom->position().x, at.x, 0.05f);
  EXPECT_NEAR(boom->position().y, at.y, 0.05f);
  for (const char* kind : {"ItemCoin", "ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"})
    EXPECT_EQ(ActiveCount(kind), 0) << kind;  // the shield drops nothing

  sv::Audio::ClearRecord();
  sv::GameObject* bullet = pools().MakeObj("BossBulletB");
  bullet->SetPosition(Beside());
  Step(2);
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(sv::Audio::playCount("shoot"), 1);
  EXPECT_EQ(ship().protectCount, 20);

  Enemy* laser = LaunchEnemy("Enemy14", {5.5f, 0, 0});  // its beam alone reaches the shield
  sv::GameObject* beam = laser->laserAttack.get();
  beam->SetActive(true);
  beam->SetPosition(Beside() + sv::Vec3{0.4f, 0, 0});
  laser->gameObject().SetActive(true);
  Step(2);
  EXPECT_TRUE(beam->activeSelf());
  EXPECT_TRUE(shieldObject().activeSelf());
}

// Ramming a boss or the station wins the stage at once: the boss state goes
// straight to cleared, the CLEAR banner shows, the ship is put away and the
// results open 4 s later.
TEST_F(Shield, RammingABossOrTheStationWinsTheStageAtOnce) {
  for (bool station : {false, true}) {
    Boot();
    QuietClock();
    ship().isStageFinish = true;
    RunSeconds(3.1f);
    gm().InitShieldTime();
    sv::GameObject* boss = nullptr;
    if (station) {
      boss = gm().enemyStation.get();
      boss->SetActive(true);
      gm().bossStat = 1;
    } else {
      boss = SpawnNow("G", 2);
    }
    float score = ship().score;
    boss->SetPosition(Beside() + sv::Vec3{0, 1.6f, 0});
    Step(2);
    EXPECT_FALSE(boss->activeSelf()) << station;
    EXPECT_EQ(gm().bossStat, 3) << station;
    EXPECT_EQ(Banner(), "STAGE 1\nCLEAR") << station;
    EXPECT_FALSE(shipObject().activeSelf()) << station;
    EXPECT_EQ(ship().life, 3) << station;
    EXPECT_EQ(ship().score, score) << station;  // no points for ramming
    EXPECT_EQ(global().hitEnemyNum, 1) << station;
    // The results follow 4 s later.
    auto resultsUp = [this] {
      for (sv::ObjRef panel : {gm().achieveMenu, gm().achieveMenuNoAd})
        if (panel.get() && panel.get()->activeSelf()) return true;
      return false;
    };
    RunSeconds(3.9f);
    EXPECT_FALSE(resultsUp()) << station;
    RunSeconds(0.2f);
    EXPECT_TRUE(resultsUp()) << station;
  }
}

}  // namespace
}  // namespace svtest
