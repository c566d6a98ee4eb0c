// What touches the ship: enemy bullets wear down a life's 20 hit points,
// enemies, the station and beams destroy it, and pick-ups are collected or
// turned into 100 points. Also vibration on hits.
#include <functional>

#include "game/game_fixture.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/vibration.h"
#include "platform/world.h"
#include "projectiles/item.h"

namespace svtest {
namespace {

// Lets things touch the ship in a running game and reads back lives, hit points, score, objects
// and sounds. A test usually takes an object from the pools or launches an enemy, puts it at the
// ship's position, steps two frames with Contact and compares the result. A booted ship starts
// inside its safe window, so tests of harm first wait it out, while the pick-up test stays in it.
// HarmRules reuses the same helpers for a table of states and harms, with a fresh game for each
// row.
class Contacts : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
    ship().isStageFinish = true;  // no volleys in the way; contacts work as ever
  }
  // The assertion leaves only this helper, not the calling test; it also makes a window longer
  // than 3.1 s show up here rather than as a puzzling missing hit later.
  void PastSafeWindow() {
    RunSeconds(3.1f);
    ASSERT_FALSE(ship().isRespawnTime);
  }
  // Takes the ship's position at the moment of the call; nothing touches until the game is
  // stepped. The returned pointer lets the caller see afterwards whether the object was put away.
  // When the pool gives nothing, null is passed on.
  sv::GameObject* OnShip(const std::string& kind) {
    sv::GameObject* o = pools().MakeObj(kind);
    if (o) o->SetPosition(shipObject().position());
    return o;
  }
  // Counts by object name. A test that goes through several deaths compares the count before and
  // after.
  static int Explosions() {
    int n = 0;
    for (sv::GameObject* o : sv::Engine::AllObjects()) n += o->name == "Explosion";
    return n;
  }
  float Fill() { return ship().healthBarFill.get()->fillAmount; }
  // Two frames hold at least one physics step (0.02 s) at 60 frames a second.
  void Contact() { Step(2); }
};

TEST_F(Contacts, NineteenBulletsLeaveTheShipHangingOnAndTheTwentiethTakesTheLife) {
  PastSafeWindow();
  // Forgets earlier sounds. The ship fires no volleys here, so the 19 "shoot" sounds counted below
  // come from the hits.
  sv::Audio::ClearRecord();
  for (int hit = 1; hit <= 19; ++hit) {
    sv::GameObject* b = OnShip("EnemyBulletA");
    Contact();
    EXPECT_FALSE(b->activeSelf()) << "hit " << hit;  // back to its pool
    EXPECT_EQ(ship().protectCount, 20 - hit);
    // The bar shows the share of hit points left: after hit 5 it is 15 / 20 = 0.75, after hit 19
    // it is 0.05.
    EXPECT_FLOAT_EQ(Fill(), (20 - hit) / 20.0f);
    // Later hits follow two frames apart, too close for the flash to end between them, so the
    // return to the plain sprite is looked for only after the first.
    if (hit == 1) {
      EXPECT_EQ(shipObject().sprite()->sprite, ship().sprites[1]);  // the hit flash
      Step(6);
      EXPECT_EQ(shipObject().sprite()->sprite, ship().sprites[0]);  // 0.1 s later
    }
  }
  EXPECT_TRUE(shipObject().activeSelf());
  EXPECT_EQ(ship().life, 3);
  EXPECT_EQ(sv::Audio::playCount("shoot"), 19);
  EXPECT_EQ(Explosions(), 0);

  // One hit point is left, so this bullet brings the count to 0, and that costs the life.
  OnShip("EnemyBulletB");
  Contact();
  EXPECT_FALSE(shipObject().activeSelf());
  EXPECT_EQ(ship().life, 2);
  EXPECT_EQ(ship().protectCount, 0);
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(Explosions(), 1);
  EXPECT_EQ(sv::Audio::playCount("explosion"), 1);
  EXPECT_EQ(gm().energy, 2);
  // The ship is back within 2.1 s, with hit points and bar full again.
  RunSeconds(2.1f);
  ASSERT_TRUE(shipObject().activeSelf());
  EXPECT_EQ(ship().protectCount, 20);
  EXPECT_EQ(Fill(), 1);
}

TEST_F(Contacts, RammingAShipTakesItAlongButABossStaysUnharmed) {
  struct Case { bool boss; };
  for (Case c : {Case{false}, Case{true}}) {
    PastSafeWindow();
    sv::Audio::ClearRecord();
    // Both cases run in one game, so lives, score and explosions carry over and only the
    // differences count.
    int lives = ship().life, hits = global().hitEnemyNum, explosions = Explosions();
    float score = ship().score;
    sv::GameObject* enemy = c.boss ? SpawnNow("B", 2) : &LaunchEnemy("Enemy1", {})->gameObject();
    ASSERT_TRUE(enemy);
    // Moved after spawning, so both kinds meet the ship at the same point wherever they came in.
    enemy->SetPosition(shipObject().position());
    float health = enemy->GetComponent<Enemy>()->health;
    Contact();
    const char* what = c.boss ? "boss" : "ship";
    EXPECT_EQ(enemy->activeSelf(), c.boss) << what;
    // Unchanged for the small ship too: ramming removes it without going through its health.
    EXPECT_EQ(enemy->GetComponent<Enemy>()->health, health) << what;
    // Two explosions are the enemy's and the ship's; with a boss there is only the ship's.
    EXPECT_EQ(Explosions() - explosions, c.boss ? 1 : 2) << what;
    EXPECT_EQ(sv::Audio::playCount("explosion"), c.boss ? 1 : 2) << what;
    EXPECT_EQ(global().hitEnemyNum - hits, c.boss ? 0 : 1) << what;
    EXPECT_EQ(ship().score, score) << what;  // no points for a rammed ship
    EXPECT_EQ(ship().life, lives - 1) << what;
    EXPECT_FALSE(shipObject().activeSelf()) << what;
    // Clears the boss away, or it would still be lying where the ship comes back.
    enemy->SetActive(false);
    RunSeconds(2.1f);  // back for the next case
    ASSERT_TRUE(shipObject().activeSelf());
  }
}

// Which harm gets through: the shield stops ships, the station and bullets
// but not beams or the bomber's blast; a defeated boss's bullets are
// harmless; the safe window stops everything.
enum class Harm { Ship, Station, Bullet, Beam, Blast };
// SafeWindow is simply how a booted game begins; the other states are reached by waiting it out
// first.
enum class State { Plain, Shield, BossDefeated, SafeWindow };
struct HarmCase {
  const char* name;
  State state;
  Harm harm;
  bool costsLife;
  bool costsHitPoint;
};

// GoogleTest finds this by argument lookup, so it must stay in HarmCase's namespace; without it a
// failing case would be printed as raw bytes.
void PrintTo(const HarmCase& c, std::ostream* os) { *os << c.name; }

// Contacts already derives from the GoogleTest base class, so only the parameter interface is
// mixed in; TestWithParam would bring that base in a second time.
class HarmRules : public Contacts, public ::testing::WithParamInterface<HarmCase> {};

TEST_P(HarmRules, HarmGetsThroughOnlyWhereItShould) {
  const HarmCase& c = GetParam();
  if (c.state != State::SafeWindow) PastSafeWindow();
  // Started after the wait, so none of the shield's time is used up by those 3.1 s.
  if (c.state == State::Shield) gm().InitShieldTime();
  if (c.state == State::BossDefeated) gm().bossStat = 2;
  sv::Vec3 at = shipObject().position();
  sv::GameObject* source = nullptr;
  switch (c.harm) {
    case Harm::Ship: source = &LaunchEnemy("Enemy2", at)->gameObject(); break;
    case Harm::Station:
      source = sv::FindObject("Station");
      source->SetActive(true);
      source->SetPosition(at);
      break;
    case Harm::Bullet: source = OnShip("BossBulletA"); break;
    case Harm::Beam: {
      // The enemy itself stays 4.6 units above the ship, so that the beam does the touching and
      // not its body.
      Enemy* laser = LaunchEnemy("Enemy14", at + sv::Vec3(0, 4.6f, 0));
      source = laser->laserAttack.get();
      source->SetActive(true);  // the beam reaches down over the ship
      break;
    }
    // Calls the destruction directly. There is no object to touch, so source stays null and the
    // last check is skipped.
    case Harm::Blast: ship().PlayerDestroy(); break;
  }
  Contact();
  EXPECT_EQ(ship().life, c.costsLife ? 2 : 3);
  // The shield ramming the station wins the stage, which puts the ship away.
  bool stageWon = gm().bossStat == 3;
  EXPECT_EQ(stageWon, c.state == State::Shield && c.harm == Harm::Station);
  EXPECT_EQ(shipObject().activeSelf(), !c.costsLife && !stageWon);
  // Losing a life empties the hit points whatever the harm was; a bullet alone takes one, 20 to
  // 19.
  EXPECT_EQ(ship().protectCount, c.costsLife ? 0 : c.costsHitPoint ? 19 : 20);
  // What the ship ignores is left for others to deal with: the shield
  // destroys it, nothing else does.
  if (source && !c.costsLife && !c.costsHitPoint) {
    // For example, the bullet is gone in shield_bullet but still flying in safe_bullet and
    // defeated_bullet.
    EXPECT_EQ(source->activeSelf(), c.state != State::Shield);
  }
}

// The two flags are costsLife and costsHitPoint, and no row sets both. The names become part of
// the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HarmRules,
    ::testing::Values(HarmCase{"ship", State::Plain, Harm::Ship, true, false},
                      HarmCase{"station", State::Plain, Harm::Station, true, false},
                      HarmCase{"bullet", State::Plain, Harm::Bullet, false, true},
                      HarmCase{"beam", State::Plain, Harm::Beam, true, false},
                      HarmCase{"blast", State::Plain, Harm::Blast, true, false},
                      HarmCase{"shield_ship", State::Shield, Harm::Ship, false, false},
                      HarmCase{"shield_station", State::Shield, Harm::Station, false, false},
                      HarmCase{"shield_bullet", State::Shield, Harm::Bullet, false, false},
                      HarmCase{"shield_beam", State::Shield, Harm::Beam, true, false},
                      HarmCase{"shield_blast", State::Shield, Harm::Blast, true, false},
                      HarmCase{"defeated_bullet", State::BossDefeated, Harm::Bullet, false, false},
                      HarmCase{"defeated_ship", State::BossDefeated, Harm::Ship, true, false},
                      HarmCase{"safe_ship", State::SafeWindow, Harm::Ship, false, false},
                      HarmCase{"safe_station", State::SafeWindow, Harm::Station, false, false},
                      HarmCase{"safe_bullet", State::SafeWindow, Harm::Bullet, false, false},
                      HarmCase{"safe_beam", State::SafeWindow, Harm::Beam, false, false},
                      HarmCase{"safe_blast", State::SafeWindow, Harm::Blast, false, false}),
    [](const ::testing::TestParamInfo<HarmCase>& i) { return std::string(i.param.name); });

// Both enemies sit on the same point, so their contacts fall together. Lives go from 3 to 2, not
// to 1: the second contact finds nothing more to take.
TEST_F(Contacts, TwoHarmfulContactsInOneStepCostOneLife) {
  PastSafeWindow();
  LaunchEnemy("Enemy2", shipObject().position());
  LaunchEnemy("Enemy12", shipObject().position());
  Contact();
  EXPECT_EQ(ship().life, 2);
  EXPECT_EQ(gm().energy, 2);
}

TEST_F(Contacts, PickUpsApplyOrBecomeAHundredPoints) {
  struct Case {
    const char* name;
    const char* kind;
    std::function<void(Player&, GameManager&)> before;
    bool bonus;
    std::function<void(Player&, GameManager&)> check;
  };
  // An empty before or check is skipped. All rows share one game, so a row that depends on power,
  // bombs or a running effect sets it in before.
  std::vector<Case> cases{
      {"coin", "ItemCoin", {}, true, {}},
      {"power 1", "ItemPower", [](Player& p, GameManager&) { p.power = 1; }, false,
       [](Player& p, GameManager&) {
         EXPECT_EQ(p.power, 2);
         for (sv::ObjRef d : p.followers) EXPECT_FALSE(d.get()->activeSelf());
       }},
      {"power 3", "ItemPower", [](Player& p, GameManager&) { p.power = 3; }, false,
       [](Player& p, GameManager&) {
         EXPECT_EQ(p.power, 4);
         // Power 4 brings out the first follower; at power 2 there are none yet.
         EXPECT_TRUE(p.followers[0].get()->activeSelf());
       }},
      {"power at max", "ItemPower", [](Player& p, GameManager&) { p.power = p.maxPower; }, true,
       [](Player& p, GameManager&) { EXPECT_EQ(p.power, p.maxPower); }},
      {"boom 2", "ItemBoom", [](Player& p, GameManager&) { p.boomCount = 2; }, false,
       [](Player& p, GameManager& m) {
         EXPECT_EQ(p.boomCount, 3);
         EXPECT_EQ(m.boomImage[2].get()->color.a, 1);
         EXPECT_TRUE(m.boomButtonSet.get()->activeSelf());
       }},
      {"boom at max", "ItemBoom", [](Player& p, GameManager&) { p.boomCount = p.maxBoomCount; }, true,
       [](Player& p, GameManager&) { EXPECT_EQ(p.boomCount, p.maxBoomCount); }},
      {"blue laser", "ItemBlueLaser", {}, false, [](Player&, GameManager& m) { EXPECT_TRUE(m.flagLaserBlueTime); }},
      {"blue while red", "ItemBlueLaser", [](Player&, GameManager& m) { m.InitLaserRedTime(); }, true,
       [](Player&, GameManager& m) {
         EXPECT_TRUE(m.flagLaserRedTime);
         EXPECT_FALSE(m.flagLaserBlueTime);
       }},
      {"blue with a boss", "ItemBlueLaser", [](Player&, GameManager& m) { m.bossStat = 1; }, true,
       [](Player&, GameManager& m) { EXPECT_FALSE(m.flagLaserBlueTime); }},
      {"red laser", "ItemRedLaser", {}, false, [](Player&, GameManager& m) { EXPECT_TRUE(m.flagLaserRedTime); }},
      {"red while blue", "ItemRedLaser", [](Player&, GameManager& m) { m.InitLaserBlueTime(); }, true,
       [](Player&, GameManager& m) { EXPECT_FALSE(m.flagLaserRedTime); }},
      {"shield", "ItemShield", {}, false, [](Player&, GameManager& m) { EXPECT_TRUE(m.flagShieldTime); }},
      {"shield with a boss", "ItemShield", [](Player&, GameManager& m) { m.bossStat = 1; }, false,
       [](Player&, GameManager& m) { EXPECT_TRUE(m.flagShieldTime); }},
      {"shield while shielded", "ItemShield", [](Player&, GameManager& m) { m.InitShieldTime(); }, true, {}},
  };
  ASSERT_TRUE(ship().isRespawnTime);  // pick-ups are taken also in the safe window
  for (const Case& c : cases) {
    // Ends what the previous row left running, and must come ahead of before, which may start an
    // effect anew. Without it the shield from "shield" would still be up in "shield with a boss",
    // and that pick-up would turn into points.
    gm().LaserAttackStop();
    gm().disableShield();
    gm().bossStat = 0;
    if (c.before) c.before(ship(), gm());
    sv::Audio::ClearRecord();
    float score = ship().score;
    int stageScore = global().stageScore;
    sv::GameObject* item = OnShip(c.kind);
    Contact();
    EXPECT_FALSE(item->activeSelf()) << c.name;
    // The sound plays once whether the pick-up applies or turns into points.
    EXPECT_EQ(sv::Audio::playCount("getitem"), 1) << c.name;
    int bonus = c.bonus ? 100 : 0;
    EXPECT_EQ(ship().score, score + bonus) << c.name;
    EXPECT_EQ(global().stageScore, stageScore + bonus) << c.name;
    if (c.check) {
      // The checks inside the lambdas don't name their row, so the trace adds it to their
      // failures.
      SCOPED_TRACE(c.name);
      c.check(ship(), gm());
    }
  }
  EXPECT_EQ(gm().scoreText.get()->text, "700");  // seven bonuses, on the HUD
  // A pick-up of no known kind is simply removed.
  sv::GameObject* odd = OnShip("ItemCoin");
  // Drawn from the coin pool but given another type: if the pool decided the effect, the score
  // would rise by 100.
  odd->GetComponent<Item>()->type = "Nothing";
  float score = ship().score;
  Contact();
  EXPECT_FALSE(odd->activeSelf());
  EXPECT_EQ(ship().score, score);
}

TEST_F(Contacts, EachHitAsksForVibrationOnlyWhenItIsSwitchedOn) {
  struct Case { bool on; int bullet; int destroyed; };
  for (Case c : {Case{true, 2, 1}, Case{false, 0, 0}}) {
    PastSafeWindow();
    global().flagVibrationOn = c.on;
    // The request count is a running total, so it is read again before each contact.
    int before = sv::Vibration::requestCount();
    OnShip("EnemyBulletA");
    Contact();
    EXPECT_EQ(sv::Vibration::requestCount() - before, c.bullet) << "on " << c.on;
    before = sv::Vibration::requestCount();
    LaunchEnemy("Enemy2", shipObject().position());
    Contact();
    EXPECT_EQ(sv::Vibration::requestCount() - before, c.destroyed) << "on " << c.on;
    // Gives the destroyed ship time to return before the next case waits out its safe window.
    RunSeconds(2.1f);
  }
}

}  // namespace
}  // namespace svtest
