// The bomb, pressed through the HUD's button: what it destroys, in which
// order, what it leaves alone, and the stock of three.
#include <algorithm>

#include "game/game_fixture.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace svtest {
namespace {

class Bomb : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
    ship().isStageFinish = true;  // no volleys in the way
  }
  // A tap on the bomb button, as a finger gives it.
  void Press() {
    sv::GameObject* button = sv::FindObject("BoomButton");
    sv::Vec2 px = sv::UI::CanvasToScreen(button->GetComponent<sv::UIRect>()->center());
    sv::Input::PointerDown(px);
    Step();
    sv::Input::PointerUp(px);
    Step();
  }
  bool ButtonShown() { return gm().boomButtonSet.get()->activeSelf(); }
  int IconsShown() {
    int n = 0;
    for (auto& icon : gm().boomImage) n += icon.get()->color.a == 1;
    return n;
  }
  bool FlashShown() { return ship().boomEffect.get()->activeSelf(); }
  // Explosions made new, oldest first.
  static std::vector<sv::GameObject*> Explosions() {
    std::vector<sv::GameObject*> out;
    for (sv::GameObject* o : sv::Engine::AllObjects())
      if (o->name == "Explosion") out.push_back(o);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->ref().gen < b->ref().gen; });
    return out;
  }
};

TEST_F(Bomb, ItDestroysEnemiesKindByKindClearsEnemyBulletsAndLeavesTheRest) {
  // Launched out of the sweep's order, each kind at its own x; one still
  // entering above the visible field.
  const std::vector<std::string> sweep{"Enemy0", "Enemy1", "Enemy2", "Enemy12", "Enemy13", "Enemy14", "Enemy15"};
  std::map<float, std::string> kindAt;
  int points = 0;
  float x = -2.4f;
  for (const char* kind : {"Enemy15", "Enemy2", "Enemy14", "Enemy0", "Enemy13", "Enemy1", "Enemy12"}) {
    Enemy* e = LaunchEnemy(kind, {x, std::string(kind) == "Enemy1" ? 7.3f : 2.f, 0});
    kindAt[x] = kind;
    points += e->enemyScore;
    x += 0.8f;
  }
  sv::GameObject* boss = SpawnNow("B", 2);
  Enemy* b = boss->GetComponent<Enemy>();
  float bossHealth = b->health;
  ASSERT_GT(bossHealth, 500);
  std::vector<sv::GameObject*> enemyShots, ownShots;
  for (const char* kind : {"EnemyBulletA", "EnemyBulletB", "BossBulletA", "BossBulletB"}) {
    enemyShots.push_back(pools().MakeObj(kind));
    enemyShots.back()->SetPosition({2.5f, 0, 0});
  }
  for (const char* kind : {"PlayerBulletA", "FollowerBullet"}) {
    ownShots.push_back(pools().MakeObj(kind));
    ownShots.back()->SetPosition({-2.5f, 0, 0});
  }
  sv::GameObject* item = pools().MakeObj("ItemShield");
  item->SetPosition({-2.5f, -1, 0});
  sv::Audio::ClearRecord();
  sv::Log::ClearBuffer();

  Press();
  EXPECT_EQ(ship().boomCount, 2);
  EXPECT_EQ(IconsShown(), 2);
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(FlashShown());
  EXPECT_TRUE(sv::Log::Contains("Camera Shake"));
  EXPECT_EQ(sv::Audio::playCount("explosion"), 1 + 7);  // the bomb's, then one per wreck
  // Every small ship is gone, paid for as if shot, each with its drop.
  for (const std::string& kind : sweep) EXPECT_EQ(ActiveCount(kind), 0) << kind;
  EXPECT_EQ(ship().score, points);
  EXPECT_EQ(global().hitEnemyNum, 7);
  int items = 0;
  for (const char* kind : {"ItemCoin", "ItemPower", "ItemBoom", "ItemBlueLaser", "ItemRedLaser", "ItemShield"})
    items += ActiveCount(kind);
  EXPECT_EQ(items, 7 + 1);
  // ... in the sweep's order of kinds.
  std::vector<sv::GameObject*> booms = Explosions();
  ASSERT_EQ(booms.size(), 7u);
  for (size_t i = 0; i < booms.size(); ++i) {
    float bx = booms[i]->position().x;
    auto near = std::min_element(kindAt.begin(), kindAt.end(), [bx](auto& a, auto& c) {
      return std::fabs(a.first - bx) < std::fabs(c.first - bx);
    });
    EXPECT_EQ(near->second, sweep[i]) << "explosion " << i;
  }
  // The boss takes 500 and flashes; it stays.
  EXPECT_TRUE(boss->activeSelf());
  EXPECT_EQ(b->health, bossHealth - 500);
  EXPECT_EQ(boss->sprite()->sprite, b->sprites[1]);
  for (sv::GameObject* s : enemyShots) EXPECT_FALSE(s->activeSelf()) << s->name;
  for (sv::GameObject* s : ownShots) EXPECT_TRUE(s->activeSelf()) << s->name;
  EXPECT_TRUE(item->activeSelf());
  EXPECT_TRUE(shipObject().activeSelf());  // the bomb never hurts the ship

  RunSeconds(0.95f);
  EXPECT_TRUE(FlashShown());
  RunSeconds(0.1f);
  EXPECT_FALSE(FlashShown());
}

TEST_F(Bomb, ThreePressesEmptyTheStockAndAPickUpBringsTheButtonBack) {
  ASSERT_EQ(ship().boomCount, 3);
  ASSERT_EQ(IconsShown(), 3);
  Press();
  RunSeconds(0.5f);
  Press();  // within 1 s of the first: its own hide finds the flash hidden already
  RunSeconds(0.45f);
  EXPECT_FALSE(FlashShown());  // 1 s after the first press
  Press();
  EXPECT_EQ(ship().boomCount, 0);
  EXPECT_EQ(IconsShown(), 0);
  EXPECT_FALSE(ButtonShown());
  RunSeconds(1.1f);
  Press();  // no button to take the tap
  EXPECT_EQ(ship().boomCount, 0);
  EXPECT_FALSE(FlashShown());

  sv::GameObject* pickUp = pools().MakeObj("ItemBoom");
  pickUp->SetPosition(shipObject().position());
  Step(2);
  EXPECT_EQ(ship().boomCount, 1);
  EXPECT_TRUE(ButtonShown());
  Press();
  EXPECT_EQ(ship().boomCount, 0);
  EXPECT_TRUE(FlashShown());

  // A press on an empty stock (the button somehow still up) only hides it.
  RunSeconds(1.1f);
  gm().boomButtonSet.get()->SetActive(true);
  ship().boomCount = -2;
  sv::Audio::ClearRecord();
  gm().BoomTriggerButton();
  EXPECT_EQ(ship().boomCount, 0);
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(FlashShown());
  EXPECT_EQ(sv::Audio::playCount("explosion"), 0);
}

TEST_F(Bomb, TheStationOnTheFieldDoesNotStopTheSweep) {
  sv::GameObject* station = sv::FindObject("Station");
  station->SetActive(true);
  Enemy* e = LaunchEnemy("Enemy2", {1, 2, 0});
  sv::GameObject* shot = pools().MakeObj("EnemyBulletA");
  Press();
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_TRUE(station->activeSelf());
}

}  // namespace
}  // namespace svtest
