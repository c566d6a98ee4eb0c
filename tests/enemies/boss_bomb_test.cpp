// The bomb on a boss fight: the bosses after the small ships in the sweep's
// order, the station after them, every boss bullet gone, and what it leaves
// alone: pick-ups, the enemy beams and the station's core.
#include <algorithm>
#include <cmath>

#include "enemies/boss_fixture.h"
#include "platform/world.h"

namespace svtest {
namespace {

class BossBomb : public BossFight {
 protected:
  static std::vector<sv::GameObject*> Explosions() {
    std::vector<sv::GameObject*> out;
    for (sv::GameObject* o : sv::Engine::AllObjects())
      if (o->name == "Explosion") out.push_back(o);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->ref().gen < b->ref().gen; });
    return out;
  }
};

// Weakened so the bomb's 500 destroys them, each at its own x, launched out
// of order: the wrecks come in the sweep's order, the station last.
TEST_F(BossBomb, BossesGoInTheSweepsOrderAndTheStationAfterThem) {
  const std::vector<std::string> order{"Enemy2", "Enemy3", "Enemy4", "Enemy7", "Enemy11", "Station"};
  std::map<std::string, float> xOf;
  float x = -2.5f;
  for (const char* kind : {"Enemy11", "Enemy4", "Enemy2", "Enemy7", "Enemy3"}) {
    Enemy* e = std::string(kind) == "Enemy2" ? LaunchEnemy(kind, {x, 2, 0}) : Boss(kind, {x, 2, 0});
    e->health = 400;
    xOf[kind] = x;
    x += 1;
  }
  Station& s = StationAt({x, 2, 0});
  s.health = 400;
  xOf["Station"] = x;
  for (const char* kind : {"EnemyBulletA", "EnemyBulletB", "BossBulletA", "BossBulletB"})
    for (int i = 0; i < 5; ++i) pools().MakeObj(kind)->SetPosition({0, -1, 0});
  ship().BoomButton();
  std::vector<sv::GameObject*> booms = Explosions();
  ASSERT_EQ(booms.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_NEAR(booms[i]->position().x, xOf[order[i]], 1e-4f) << i;
  EXPECT_EQ(ActiveBossBullets().size(), 0u);
  EXPECT_EQ(ActiveCount("EnemyBulletA") + ActiveCount("EnemyBulletB"), 0);
}

TEST_F(BossBomb, ItLeavesPickUpsBeamsAndTheCoreAlone) {
  Enemy* boss = Boss("Enemy8", {-1, 3, 0}, 12);
  boss->YellowLaser.get()->SetActive(true);
  Station& s = StationAt({1, 2, 0}, 12);
  s.health = s.healthAll = 2120;
  s.Laser1.get()->SetActive(true);
  s.Laser2.get()->SetActive(true);
  sv::GameObject* core = gm().enemyCenter.get();
  bool coreFlag = core->activeSelf();
  float coreAngle = core->localAngle;
  sv::GameObject* item = pools().MakeObj("ItemBlueLaser");
  item->SetPosition({0, 0, 0});
  ship().BoomButton();
  EXPECT_EQ(boss->health, 880 - 500);
  EXPECT_EQ(s.health, 2120 - 500);
  EXPECT_EQ(s.gameObject().sprite()->sprite, s.sprites[1]);  // it flashes
  EXPECT_TRUE(boss->YellowLaser.get()->activeSelf());
  EXPECT_TRUE(s.Laser1.get()->activeSelf() && s.Laser2.get()->activeSelf());
  EXPECT_EQ(core->activeSelf(), coreFlag);
  EXPECT_EQ(core->localAngle, coreAngle);
  EXPECT_TRUE(item->activeSelf());
}

}  // namespace
}  // namespace svtest
