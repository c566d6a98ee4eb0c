// The station boss: its entry by the spawner, the spin of the station, its
// core and its health bar, damage and its flash, its death and drops, what
// touches it, and the decorative station.
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "enemies/boss_fixture.h"
#include "enemies/center.h"
#include "enemies/station_demo.h"
#include "platform/audio.h"
#include "platform/data.h"
#include "platform/random.h"
#include "platform/world.h"
#include "projectiles/bullet.h"

namespace svtest {
namespace {

class StationBoss : public BossFight {
 protected:
  Station& station() { return *gm().enemyStation.get()->GetComponent<Station>(); }
  sv::GameObject& core() { return *gm().enemyCenter.get(); }
  int ItemsActive(const char* kind) { return ActiveCount(kind); }
};

const char* const kItems[] = {"ItemCoin", "ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"};

// "Z" on stage index 20: placed at its point with its core, health 2200,
// drifting down at 1 with the core until Stop at 3 s.
TEST_F(StationBoss, TheSpawnerBringsItInWithItsHealthAndDrift) {
  gm().stage = 20;
  gm().spawnList = {Spawn{0, "Z", 2}};
  gm().spawnIndex = 0;
  gm().spawnEnd = false;
  gm().SpawnEnemy();
  Station& s = station();
  ASSERT_TRUE(s.gameObject().activeSelf());
  EXPECT_EQ(s.health, 2200);
  EXPECT_EQ(s.healthAll, 2200);
  EXPECT_EQ(s.speed, 1);
  EXPECT_EQ(gm().bossStat, 1);
  sv::Vec3 start = s.gameObject().position();
  EXPECT_EQ(core().position(), start);
  RunSeconds(2);
  EXPECT_NEAR(s.gameObject().position().y, start.y - 2, 0.03f);
  EXPECT_EQ(core().position(), s.gameObject().position());  // the core goes along
  RunSeconds(1.1f);
  float rest = s.gameObject().position().y;
  EXPECT_NEAR(rest, start.y - 3, 0.05f);
  RunSeconds(1.5f);
  EXPECT_EQ(s.gameObject().position().y, rest);
  EXPECT_EQ(core().position(), s.gameObject().position());
}

// Activation starts afresh: bar full and hidden, guards cleared, speed 1,
// 5000 points, Stop after 3 s.
TEST_F(StationBoss, ActivationPutsItsEntryBack) {
  Station& s = StationAt({0, 3, 0});
  s.healthBarFill.get()->fillAmount = 0.3f;
  s.healthBar.get()->SetActive(true);
  s.flagDestroy = s.flagLaserOK = true;
  s.speed = 4;
  s.coin = 7;
  s.gameObject().SetActive(false);
  RunSeconds(3.5f);
  s.gameObject().SetActive(true);
  EXPECT_EQ(s.healthBarFill.get()->fillAmount, 1);
  EXPECT_FALSE(s.healthBar.get()->activeSelf());
  EXPECT_FALSE(s.flagDestroy);
  EXPECT_FALSE(s.flagLaserOK);
  EXPECT_EQ(s.speed, 1);
  EXPECT_EQ(s.coin, 5000);
  s.gameObject().body()->velocity = {0, -1};
  RunSeconds(2.95f);
  EXPECT_EQ(s.gameObject().body()->velocity, sv::Vec2(0, -1));
  RunSeconds(0.1f);
  EXPECT_EQ(s.gameObject().body()->velocity, sv::Vec2(0, 0));
}

// The station turns at 30 degrees a second; its core and its bar turn back
// as fast, so both keep their orientation on screen and the bar stays above.
TEST_F(StationBoss, ItSpinsWhileItsCoreAndBarKeepTheirOrientation) {
  Station& s = StationAt({0.5f, 3, 0});
  s.OnHit(100);  // the bar is up
  sv::GameObject* bar = s.healthBar.get();
  sv::GameObject* back = bar->children().front().get();
  sv::Vec3 barAt = back->position();
  for (int second = 1; second <= 4; ++second) {
    RunSeconds(1);
    EXPECT_NEAR(s.gameObject().angle(), 30.f * second, 0.6f);
    EXPECT_NEAR(core().angle(), 0, 1e-3f);
    EXPECT_NEAR(bar->angle(), 0, 1e-3f);
    EXPECT_NEAR(back->position().x, barAt.x, 1e-3f);
    EXPECT_NEAR(back->position().y, barAt.y, 1e-3f);
  }
  EXPECT_LT(barAt.y, s.gameObject().position().y - 2);  // under the station, clear of the HUD
  // Destroyed by the shield (rotation kept) or shot down (rotation reset),
  // it comes back with its parts upright.
  s.gameObject().SetActive(false);
  s.gameObject().ResetRotation();
  RunSeconds(3);
  s.gameObject().SetActive(true);
  EXPECT_NEAR(core().angle(), 0, 1e-3f);
  EXPECT_NEAR(bar->angle(), 0, 1e-3f);
}

TEST_F(StationBoss, HitsFlashAndShowTheBar) {
  Station& s = StationAt({0, 3, 0});
  s.health = s.healthAll = 2000;
  sv::SpriteDrawer* look = s.gameObject().sprite();
  Step();
  EXPECT_FALSE(s.healthBar.get()->activeSelf());
  s.OnHit(500);
  EXPECT_EQ(look->sprite, s.sprites[1]);
  EXPECT_EQ(s.health, 1500);
  Step();
  EXPECT_TRUE(s.healthBar.get()->activeSelf());
  EXPECT_FLOAT_EQ(s.healthBarFill.get()->fillAmount, 0.75f);
  RunSeconds(0.11f);
  EXPECT_EQ(look->sprite, s.sprites[0]);
  EXPECT_TRUE(s.gameObject().activeSelf());
}

// Its death pays 5000, counts one hit, drops one pick-up near it, explodes,
// resets its turn and ends the stage through the director; a second lethal
// hit changes nothing.
TEST_F(StationBoss, ItsDeathPaysDropsAndEndsTheStage) {
  Station& s = StationAt({1, 2.5f, 0});
  s.health = s.healthAll = 2200;
  gm().bossStat = 1;
  RunSeconds(0.5f);
  sv::Audio::ClearRecord();
  s.OnHit(2000);
  EXPECT_TRUE(s.gameObject().activeSelf());
  sv::Vec3 at = s.gameObject().position();
  s.OnHit(200);
  EXPECT_FALSE(s.gameObject().activeSelf());
  EXPECT_FALSE(core().activeInHierarchy());  // its parts go with it
  EXPECT_EQ(s.gameObject().localAngle, 0);
  EXPECT_EQ(ship().score, 5000);
  EXPECT_EQ(global().hitEnemyNum, 1);
  EXPECT_EQ(global().stageScore, 5000);
  EXPECT_EQ(gm().bossStat, 2);
  EXPECT_EQ(sv::Audio::playCount("explosion"), 1);
  sv::GameObject* boom = sv::FindObject("Explosion");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->position(), at);
  int items = 0;
  for (const char* kind : kItems)
    for (sv::GameObject* it : ActiveMembers(kind)) {
      ++items;
      EXPECT_LE(std::fabs(it->position().x - at.x), 0.5f) << kind;
      EXPECT_LE(std::fabs(it->position().y - at.y), 0.5f) << kind;
    }
  EXPECT_EQ(items, 1);
  s.OnHit(500);
  EXPECT_EQ(ship().score, 5000);
  EXPECT_EQ(global().hitEnemyNum, 1);
  ASSERT_TRUE(gm().boomButtonSet.get()->activeSelf());
  RunSeconds(5.1f);
  EXPECT_FALSE(gm().boomButtonSet.get()->activeSelf());  // the fly-out chain began
}

// Only the first three entries of its table can drop: never a red laser or
// a shield, though both stand in the table.
TEST_F(StationBoss, ItsDropsAreNeverARedLaserOrAShield) {
  Station& s = StationAt({0, 2, 0});
  ASSERT_EQ(s.itemObjs, (std::vector<std::string>{"ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser",
                                                  "ItemShield"}));
  std::map<std::string, int> drops;
  for (int i = 0; i < 300; ++i) {
    s.gameObject().SetActive(true);
    s.health = 10;
    s.OnHit(10);
    for (const char* kind : kItems)
      for (sv::GameObject* it : ActiveMembers(kind)) {
        ++drops[kind];
        it->SetActive(false);
      }
  }
  EXPECT_EQ(drops["ItemRedLaser"] + drops["ItemShield"] + drops["ItemCoin"], 0);
  EXPECT_EQ(drops["ItemPower"] + drops["ItemBoom"] + drops["ItemBlueLaser"], 300);
  for (const char* kind : {"ItemPower", "ItemBoom", "ItemBlueLaser"}) EXPECT_GT(drops[kind], 60) << kind;
}

// A station of another type still counts as destroyed but does not end the
// stage.
TEST_F(StationBoss, OnlyTheBossTypeEndsTheStage) {
  Station& s = StationAt({0, 2, 0});
  s.type = 0;
  s.health = 10;
  s.OnHit(10);
  EXPECT_EQ(gm().bossStat, 2);
  RunSeconds(6);
  EXPECT_TRUE(gm().boomButtonSet.get()->activeSelf());  // no fly-out chain
  EXPECT_EQ(gm().bossStat, 2);
}

// The ship's bullets hurt it only while the ship is in play; the outer frame
// never takes it.
TEST_F(StationBoss, WhatTouchesIt) {
  Station& s = StationAt({0, 2, 0});
  s.health = s.healthAll = 2000;
  auto fire = [this](sv::Vec3 at) {
    sv::GameObject* b = pools().MakeObj("PlayerBulletA");
    b->SetPosition(at);
    return b;
  };
  sv::Audio::ClearRecord();
  sv::GameObject* b1 = fire({0, 2, 0});
  Step(2);
  EXPECT_FALSE(b1->activeSelf());
  EXPECT_EQ(s.health, 2000 - b1->GetComponent<Bullet>()->dmg);
  EXPECT_EQ(sv::Audio::playCount("shoot"), 1);

  shipObject().SetActive(false);
  float health = s.health;
  sv::GameObject* b2 = fire({0, 2, 0});
  Step(2);
  EXPECT_TRUE(b2->activeSelf());  // it flies on
  EXPECT_EQ(s.health, health);
  b2->SetActive(false);
  shipObject().SetActive(true);

  s.gameObject().SetPosition({0, 8.6f, 0});  // on the top of the frame
  Step(3);
  EXPECT_TRUE(s.gameObject().activeSelf());
}

// The title screen's station only spins, at 30 degrees a second.
TEST_F(StationBoss, TheDecorativeStationOnlySpins) {
  sv::Templates::Add("Demo", nlohmann::json{{"name", "Demo"}, {"sprite", {{"name", "station"}}},
                                            {"components", {{"StationDemo", nlohmann::json::object()}}}});
  sv::GameObject* demo = sv::Instantiate(sv::Templates::Find("Demo"), {1, 2, 0});
  ASSERT_TRUE(demo->GetComponent<StationDemo>());
  RunSeconds(2);
  EXPECT_NEAR(demo->angle(), 60, 0.6f);
  EXPECT_EQ(demo->position(), sv::Vec3(1, 2, 0));
}

}  // namespace
}  // namespace svtest
