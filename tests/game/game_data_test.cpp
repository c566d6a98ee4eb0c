// The game read from edited data: the pool table and the spawning tables of
// the scene file, and the enemy templates' health, speed and drops, are where
// these values live, so editing them changes the game.
#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "enemies/enemy_type.h"
#include "game/game_fixture.h"
#include "platform/audio.h"
#include "platform/data.h"
#include "platform/log.h"

namespace svtest {
namespace {

using nlohmann::json;

// Reads the file from the source tree, so the tests edit the data as shipped. A missing file gives
// an empty text, on which json::parse throws.
json ReadResource(const std::string& path) {
  std::ifstream in(std::string(STARVEIL_SOURCE_RESOURCES) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// A test edits the two documents in memory and then calls BootEdited, which hands them to the
// game; edits made after that call do not reach it. The enemy templates go in through
// Templates::Add, the scene through a copied resource folder.
class EditedData : public GameTest {
 protected:
  json scene = ReadResource("scenes/game.json");
  json enemies = ReadResource("templates/enemies.json");

  // The data of a component on the scene object of that name.
  json& SceneComponent(const std::string& object, const std::string& component) {
    // The result refers into the document, so writing to it edits the scene. Only the object's
    // name is checked: a component name that is missing is added as an empty entry, without a
    // failure.
    for (json& o : scene["objects"])
      if (o.value("name", "") == object) return o["components"][component];
    ADD_FAILURE() << "no scene object " << object;
    // ADD_FAILURE does not end the test, so there must be something for the reference to point to.
    static json none;
    return none;
  }
  json& EnemyData(const std::string& kind) { return enemies[kind]["components"]["Enemy"]; }

  void BootEdited() {
    LoadGameData();  // the shipped templates first, so that the edited ones replace them
    for (auto& [name, desc] : enemies.items()) sv::Templates::Add(name, desc);
    // The copy is kept in a member so that it outlives this call and lasts until TearDown.
    copy_ = std::make_unique<ResourceCopy>(std::map<std::string, std::string>{{"scenes/game.json", scene.dump()}});
    BootFrom(copy_->root());
  }
  // The game is taken down first, while its files still exist. The templates are shared by all
  // tests in the process, so the shipped ones are put back over the edited ones, or later tests
  // would meet the edited ships.
  void TearDown() override {
    GameTest::TearDown();
    const json shipped = ReadResource("templates/enemies.json");
    for (auto& [name, desc] : shipped.items()) sv::Templates::Add(name, desc);
    copy_.reset();
  }

 private:
  std::unique_ptr<ResourceCopy> copy_;
};

TEST_F(EditedData, PoolsFollowTheKindsOrderAndSizesOfTheSceneData) {
  json& data = SceneComponent("ObjectManager", "ObjectManager");
  std::vector<std::string> kinds = data["kinds"];
  ASSERT_EQ(kinds.size(), 29u);
  std::erase(kinds, "PlayerBulletB");
  std::erase(kinds, "BossBulletB");
  kinds.insert(kinds.begin(), "BossBulletB");
  kinds.push_back("ItemCoin");  // listed twice
  data["kinds"] = kinds;
  data["pools"]["Enemy0"]["size"] = 3;
  data["pools"]["ItemBoom"]["size"] = -4;
  BootEdited();

  // 29 kinds less two erased, plus one put back in front, plus one repeated, make 29 lines; the
  // repeat does not count, which leaves 28. It also does not move ItemCoin to the end, so
  // BossBulletA stays last.
  ASSERT_EQ(pools().kinds.size(), 28u);
  EXPECT_EQ(pools().kinds.front().name, "BossBulletB");
  EXPECT_EQ(pools().kinds.back().name, "BossBulletA");
  EXPECT_EQ(pools().GetPool("BossBulletB").size(), 1000u);
  EXPECT_EQ(pools().GetPool("Enemy0").size(), 3u);
  EXPECT_TRUE(pools().GetPool("PlayerBulletB").empty());
  EXPECT_TRUE(pools().GetPool("ItemBoom").empty());
  // Of the 2078 objects shipped, 200 go with PlayerBulletB, 7 with Enemy0 cut from 10 to 3, and 10
  // with ItemBoom, whose size of -4 gives an empty pool.
  EXPECT_EQ(pools().pooledCount(), 2078 - 200 - 7 - 10);
  EXPECT_EQ(sv::Log::Count("ObjectManager: kind \"ItemCoin\" is listed twice; the first one counts"), 1);
  EXPECT_EQ(sv::Log::Count("ObjectManager: the pool of \"ItemBoom\" has no sound size, it stays empty"), 1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pools().MakeObj("Enemy0")) << i;
  // A pool does not grow: with all three ships out, the fourth request gets null.
  EXPECT_EQ(pools().MakeObj("Enemy0"), nullptr);
}

// Health on every activation, and the speed of types 4 to 7, are the
// template's; types 0 to 2 keep whatever speed they were given.
TEST_F(EditedData, ActivationPutsBackTheTemplatesHealthAndSpeed) {
  struct Case { const char* kind; bool speedPutBack; };
  const Case cases[] = {{"Enemy0", false}, {"Enemy1", false}, {"Enemy2", false}, {"Enemy12", true},
                        {"Enemy13", true}, {"Enemy14", true},  {"Enemy15", true}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each kind gets numbers of its own, 33 to 39 and 2.25 to 8.25, so a value taken from another
    // kind's template would show. Quarters are exact in a float, which lets the checks compare for
    // equality.
    EnemyData(cases[i].kind)["health"] = 33 + static_cast<int>(i);
    EnemyData(cases[i].kind)["speed"] = 2.25 + static_cast<double>(i);
  }
  BootEdited();
  QuietClock();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const float health = 33.f + static_cast<float>(i), speed = 2.25f + static_cast<float>(i);
    Enemy* e = LaunchEnemy(c.kind, {0, 2, 0});
    ASSERT_TRUE(e) << c.kind;
    EXPECT_EQ(e->health, health) << c.kind;
    EXPECT_EQ(e->speed, speed) << c.kind;
    e->health = 1;
    e->speed = 99;
    e->gameObject().SetActive(false);
    e->gameObject().SetActive(true);
    EXPECT_EQ(e->health, health) << c.kind;
    EXPECT_EQ(e->speed, c.speedPutBack ? speed : 99) << c.kind;
    e->gameObject().SetActive(false);
  }
}

TEST_F(EditedData, DropsComeFromTheEnemyTemplates) {
  enemies["EnemyShip"]["components"]["Enemy"]["itemObjs"] = {"ItemShield"};  // shared by every ship
  EnemyData("Enemy2")["itemObjs"] = {"ItemBoom", "ItemBoom"};                 // a ship's own list wins
  BootEdited();
  QuietClock();
  // The first three have no list of their own and drop the shared shield; Enemy2's list replaces
  // the shared one instead of adding to it. That gives three shields and one bomb, and no coin
  // from the shipped list.
  for (const char* kind : {"Enemy0", "Enemy1", "Enemy13", "Enemy2"}) {
    Enemy* e = LaunchEnemy(kind, {0, 2, 0});
    ASSERT_TRUE(e) << kind;
    e->OnHit(1000);
  }
  EXPECT_EQ(ActiveCount("ItemShield"), 3);
  EXPECT_EQ(ActiveCount("ItemBoom"), 1);
  EXPECT_EQ(ActiveCount("ItemCoin"), 0);
}

TEST_F(EditedData, SpawningReadsItsLettersKindsAndFormulasFromTheSceneData) {
  json& data = SceneComponent("GameManager", "GameManager");
  data["enemyObjs"][0] = "Enemy1";  // "L", and every unknown letter, bring the kind of "M"
  data["spawnLetters"][6] = "X";    // "Q" is called "X" now
  data["spawnLetters"].push_back("Y");  // a letter without a kind
  data["warningKinds"] = {"Enemy14"};
  data["stageSpeed"] = {{"kind", "Enemy2"}, {"base", 1}, {"perStage", 0.25}, {"max", 3}};
  data["bossHealth"] = {{"base", 1000}, {"perStage", 20}};
  BootEdited();
  QuietClock();
  EXPECT_EQ(sv::Log::Count("GameManager: 17 spawn letters for 16 enemy kinds; the letters without a kind are dropped"),
            1);

  struct Case { const char* letter; const char* kind; int warnings; };
  // "Q" has lost its place to "X" and "Y" was dropped for want of a kind, so both are unknown
  // letters and bring the first kind, now Enemy1. Only Enemy14 is listed for the warning, so "P"
  // alone sounds it.
  for (Case c : {Case{"L", "Enemy1", 0}, Case{"X", "Enemy15", 0}, Case{"Q", "Enemy1", 0}, Case{"Y", "Enemy1", 0},
                 Case{"P", "Enemy14", 1}, Case{"O", "Enemy13", 0}}) {
    sv::Audio::ClearRecord();
    sv::GameObject* o = SpawnNow(c.letter, 1);
    ASSERT_TRUE(o) << c.letter;
    EXPECT_EQ(o->name, c.kind) << c.letter;
    EXPECT_EQ(sv::Audio::playCount("warning2"), c.warnings) << c.letter;
    o->SetActive(false);
  }

  struct SpeedCase { int stage; const char* letter; float speed; };
  // The speed is base plus perStage times the stage index, up to max: 1 + 0.25 * 4 = 2, while
  // index 40 would give 11 and is held at 3. The rule names Enemy2 only, so "N" keeps its own 1.5.
  for (SpeedCase c : {SpeedCase{4, "S", 2}, SpeedCase{40, "S", 3}, SpeedCase{40, "N", 1.5f}}) {
    gm().stage = c.stage;
    sv::GameObject* o = SpawnNow(c.letter, 2);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetComponent<Enemy>()->speed, c.speed) << c.letter << " at stage index " << c.stage;
    o->SetActive(false);
  }
  gm().stage = 12;
  sv::GameObject* boss = SpawnNow("B", 2);
  ASSERT_TRUE(boss);
  // 1000 + 20 * 12 = 1240; the full health kept beside the current one must start out equal to it.
  EXPECT_EQ(boss->GetComponent<Enemy>()->health, 1240);
  EXPECT_EQ(boss->GetComponent<Enemy>()->healthAll, 1240);
}

// Generated stages and fast spawns draw from the scene data's tables, and the
// generated boss is one of the letter table's ship bosses, whatever it calls them.
TEST_F(EditedData, GeneratedStagesAndFastSpawnsFollowTheirTables) {
  json& data = SceneComponent("GameManager", "GameManager");
  for (int i = 7; i < 16; ++i) data["spawnLetters"][i] = std::string("boss") + std::to_string(i);
  // Four drawn entries and the boss make a list of five. From position 1 in "letters", here "Q", a
  // letter may use only the first topPoints points, 0 and 1; "M" may use 0 to 8.
  data["randomSpawn"] = {{"entries", 4},  {"letters", {"M", "Q"}}, {"topOnlyFrom", 1}, {"points", 9},
                         {"topPoints", 2}, {"bossDelay", 7},         {"bossPoint", 1},   {"stationEvery", 3},
                         {"fastSpawnCounts", {6}}};  // no "delays"
  data["fastSpawn"] = {{"letter", "S"}, {"delays", {0.25}}, {"firstPoint", 0}, {"lastPoint", 0}};
  BootEdited();
  QuietClock();
  EXPECT_EQ(sv::Log::Count("GameManager: \"randomSpawn\" has no \"delays\""), 1);
  for (int stage : {10, 11, 12, 13, 14}) {
    gm().stage = stage;
    gm().makeRandomSpawnData();
    const std::vector<Spawn>& list = gm().spawnList;
    ASSERT_EQ(list.size(), 5u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(list[i].delay, 1) << "no delays drawn from: one second";
      EXPECT_TRUE(list[i].type == "M" || list[i].type == "Q") << list[i].type;
      EXPECT_LE(list[i].point, list[i].type == "Q" ? 1 : 8);
    }
    EXPECT_EQ(list[4].delay, 7);
    EXPECT_EQ(list[4].point, 1);
    // Of the stages tried only 12 divides by stationEvery, so it alone ends with the station; the
    // others must end with one of the renamed bosses.
    if (stage % 3 == 0) {
      EXPECT_EQ(list[4].type, "Z") << stage;
    } else {
      EXPECT_EQ(list[4].type.rfind("boss", 0), 0u) << list[4].type;
      EXPECT_TRUE(gm().spawnLetters().IsBossLetter(list[4].type)) << list[4].type;
    }
  }
  std::set<int> counts;
  // The call gives either no fast spawns or a count drawn from the table; twenty calls are made so
  // that both 0 and 6 turn up.
  for (int i = 0; i < 20; ++i) counts.insert(gm().MakeShowTimeLogic());
  EXPECT_EQ(counts, (std::set<int>{0, 6}));

  // The list's next entry differs from the fast spawn in kind, point and delay, so the checks can
  // tell which one was used. The index must stay at 0, because a fast spawn comes in between and
  // does not use up the entry.
  gm().spawnList = {Spawn{1, "M", 1}, Spawn{5, "boss7", 2}};
  gm().spawnIndex = 0;
  gm().spawnEnd = false;
  gm().countFastSpawn = 1;
  gm().InitLaserBlueTime();
  gm().SpawnEnemy();
  ASSERT_EQ(ActiveCount("Enemy2"), 1);
  EXPECT_EQ(ActiveMembers("Enemy2").front()->position(), gm().spawnPoints[0].get()->position());
  EXPECT_EQ(gm().maxSpawnDelay, 0.25f);
  EXPECT_EQ(gm().spawnIndex, 0);
}

// Every ship that is not a boss starts with health of its own, so the
// bomb's 500 destroys it and a single bullet does not.
TEST_F(EditedData, TheShippedSmallShipsCarryTheirHealth) {
  BootEdited();
  QuietClock();
  for (const std::string& kind : gm().enemyObjs) {
    Enemy* e = LaunchEnemy(kind, {0, 2, 0});
    ASSERT_TRUE(e) << kind;
    // A boss gets its health from the spawner, not from its template, so the bounds do not apply
    // to it.
    if (e->type == EnemyType::Boss) continue;
    EXPECT_GT(e->health, 1) << kind;
    // Exactly 500 is allowed, since a ship is destroyed when its health reaches 0.
    EXPECT_LE(e->health, 500) << kind;
    EXPECT_EQ(e->itemObjs.size(), 18u) << kind;
  }
}

}  // namespace
}  // namespace svtest
