// The ship's blue and red lasers: what they wipe out, the pick-up each wreck
// leaves, the drop table they fill, what they ignore, and their sound.
#include <cmath>
#include <map>

#include "effects/beam_effect.h"
#include "game/game_fixture.h"
#include "platform/audio.h"
#include "platform/random.h"
#include "platform/world.h"
#include "sound/laser_sound.h"

namespace svtest {
namespace {

const char* const kItems[] = {"ItemCoin", "ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"};

class PlayerBeams : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
    ship().isStageFinish = true;  // no volleys: only the beam hits
    RunSeconds(3.1f);             // past the ship's safe window
  }
  sv::GameObject& Beam(bool red) { return *(red ? gm().laserRed : gm().laserBlue).get(); }
  // Somewhere on the beam, well clear of the ship itself.
  sv::Vec3 OnBeam(bool red) { return Beam(red).position() + sv::Vec3{0, 1.5f, 0}; }
  std::vector<sv::GameObject*> Items() {
    std::vector<sv::GameObject*> out;
    for (const char* kind : kItems)
      for (sv::GameObject* o : ActiveMembers(kind)) out.push_back(o);
    return out;
  }
};

// One contact wipes out a ship at full health, a boss too: no score, one hit
// counted, an explosion where the beam stands, one pick-up within 0.5 of the
// wreck.
TEST_F(PlayerBeams, ItWipesOutWhatItTouchesAndLeavesOnePickUp) {
  struct Case { bool red; const char* kind; };
  for (Case c : {Case{false, "Enemy0"}, Case{true, "Enemy1"}, Case{false, "Enemy3"}, Case{true, "Enemy10"}}) {
    std::string what = std::string(c.red ? "red " : "blue ") + c.kind;
    c.red ? gm().InitLaserRedTime() : gm().InitLaserBlueTime();
    Step();
    sv::Vec3 at = OnBeam(c.red);
    Enemy* e = LaunchEnemy(c.kind, at);
    e->health = e->healthAll = 5000;
    int hits = global().hitEnemyNum;
    float score = ship().score;
    sv::Audio::ClearRecord();
    Step(2);
    EXPECT_FALSE(e->gameObject().activeSelf()) << what;
    EXPECT_EQ(e->health, 5000) << what;  // no damage: simply gone
    EXPECT_EQ(global().hitEnemyNum, hits + 1) << what;
    EXPECT_EQ(ship().score, score) << what;
    EXPECT_EQ(sv::Audio::playCount("explosion"), 1) << what;
    sv::GameObject* boom = sv::FindObject("Explosion");
    ASSERT_TRUE(boom) << what;
    EXPECT_NEAR(boom->position().x, Beam(c.red).position().x, 0.05f) << what;
    EXPECT_NEAR(boom->position().y, Beam(c.red).position().y, 0.05f) << what;
    std::vector<sv::GameObject*> items = Items();
    ASSERT_EQ(items.size(), 1u) << what;
    EXPECT_LE(std::fabs(items[0]->position().x - e->gameObject().position().x), 0.5f) << what;
    EXPECT_LE(std::fabs(items[0]->position().y - e->gameObject().position().y), 0.5f) << what;
    items[0]->SetActive(false);
    gm().LaserAttackStop();
    RunSeconds(1);
  }
}

// The table is the beam's own, filled when it first comes on: eight coins in
// thirteen, and one each of the rest.
TEST_F(PlayerBeams, ItsDropTableIsFilledAtItsFirstActivation) {
  BeamEffect* b = Beam(false).GetComponent<BeamEffect>();
  EXPECT_TRUE(b->itemObjs.empty());
  gm().InitLaserBlueTime();
  const std::vector<std::string> table{"ItemCoin", "ItemCoin",      "ItemCoin", "ItemCoin",     "ItemCoin",
                                       "ItemPower", "ItemCoin",     "ItemBoom", "ItemCoin",     "ItemBlueLaser",
                                       "ItemCoin", "ItemRedLaser", "ItemShield"};
  EXPECT_EQ(b->itemObjs, table);
  std::map<std::string, int> drops;
  for (int i = 0; i < 390; ++i) {
    LaunchEnemy("Enemy2", OnBeam(false));
    Step(2);
    for (sv::GameObject* it : Items()) {
      ++drops[it->name];
      it->SetActive(false);
    }
  }
  int total = 0;
  for (auto& [kind, n] : drops) total += n;
  EXPECT_EQ(total, 390);
  EXPECT_NEAR(drops["ItemCoin"], 240, 40);
  for (const char* kind : {"ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"})
    EXPECT_NEAR(drops[kind], 30, 18) << kind;
}

// Bullets, pick-ups and the station pass through; an enemy is removed even
// when no pick-up is left in the pools.
TEST_F(PlayerBeams, ItIgnoresAllButEnemiesAndAnEmptyPoolDropsNothing) {
  gm().InitLaserBlueTime();
  Step();
  sv::Vec3 at = OnBeam(false);
  sv::GameObject* bullet = pools().MakeObj("BossBulletB");
  bullet->SetPosition(at);
  sv::GameObject* item = pools().MakeObj("ItemPower");
  item->SetPosition(at + sv::Vec3{0, 1, 0});
  sv::GameObject* station = gm().enemyStation.get();
  station->SetPosition(at + sv::Vec3{0, 2, 0});
  station->SetActive(true);
  Step(2);
  EXPECT_TRUE(bullet->activeSelf());
  EXPECT_TRUE(item->activeSelf());
  EXPECT_TRUE(station->activeSelf());
  EXPECT_EQ(global().hitEnemyNum, 0);
  station->SetActive(false);
  bullet->SetActive(false);

  std::vector<sv::GameObject*> held;
  for (const char* kind : kItems)
    while (sv::GameObject* it = pools().MakeObj(kind)) {
      it->SetPosition({-2.5f, -4.5f, 0});
      held.push_back(it);
    }
  Enemy* e = LaunchEnemy("Enemy1", at);
  Step(2);
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_EQ(global().hitEnemyNum, 1);
}

// The laser's hum runs while the beam is shown and stops with it.
TEST_F(PlayerBeams, ItsSoundRunsWhileItIsOn) {
  sv::GameObject& beam = Beam(false);
  sv::SoundSource* hum = beam.sound();
  ASSERT_TRUE(hum && beam.GetComponent<LaserSound>());
  sv::Audio::ClearRecord();
  gm().InitLaserBlueTime();
  EXPECT_EQ(sv::Audio::playCount("laser"), 1);
  EXPECT_TRUE(hum->isPlaying());
  RunSeconds(1);
  EXPECT_TRUE(hum->isPlaying());
  gm().LaserAttackStop();
  EXPECT_FALSE(hum->isPlaying());
}

}  // namespace
}  // namespace svtest
