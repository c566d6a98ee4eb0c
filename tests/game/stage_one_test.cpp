// Stage 1 played headless for a minute, watched from the outside: which
// ships came in, whether they fired, and how they left, with the ship
// standing aside.
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/game_fixture.h"
#include "platform/world.h"
#include "scenes/report.h"

namespace svtest {
namespace {

bool InView(sv::Vec3 p) { return std::fabs(p.x) <= 3.375f && std::fabs(p.y) <= 6; }

struct Track {
  std::string kind;
  bool wasActive = false;
  bool entered = false;  // seen inside the visible field
  int appearances = 0;   // times it was taken into play
  sv::Vec3 last;
  int departures = 0;        // made inactive after last being seen outside the view
  int removedInView = 0;     // made inactive inside the view
};

// The small ships stage 1's script brings, by the director's letter table.
std::set<std::string> ScriptKinds(const GameManager& director) {
  std::ifstream in(std::string(STARVEIL_SOURCE_RESOURCES) + "/text/stage 0.txt");
  std::set<std::string> kinds;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string delay, letter;
    std::getline(fields, delay, ',');
    std::getline(fields, letter, ',');
    int index = director.spawnLetters().Index(letter);
    if (!director.spawnLetters().IsBoss(index)) kinds.insert(director.enemyObjs.at(index));
  }
  return kinds;
}

// The kind of the boss that ends the first stage's script.
std::string BossKind(const GameManager& director) {
  std::ifstream in(std::string(STARVEIL_SOURCE_RESOURCES) + "/text/stage 0.txt");
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  std::stringstream fields(last);
  std::string delay, letter;
  std::getline(fields, delay, ',');
  std::getline(fields, letter, ',');
  int index = director.spawnLetters().Index(letter);
  return director.spawnLetters().IsBoss(index) ? director.enemyObjs.at(index) : "";
}

class StageOne : public GameTest {};

TEST_F(StageOne, ShipsOfTheScriptComeInFireAndLeaveThroughTheFrame) {
  Boot({}, 11);
  const std::set<std::string> kinds = ScriptKinds(gm());
  ASSERT_FALSE(kinds.empty());
  PassiveShip();  // the script's ships are watched undisturbed
  const size_t objectsAtStart = sv::Engine::objectCount();

  std::map<sv::GameObject*, Track> ships, bullets;
  auto watch = [](std::map<sv::GameObject*, Track>& tracks, sv::GameObject* o) {
    Track& t = tracks[o];
    t.kind = o->name;
    bool on = o->activeSelf();
    if (on) {
      if (!t.wasActive) ++t.appearances;
      t.last = o->position();
      t.entered = t.entered || InView(t.last);
    } else if (t.wasActive) {
      (InView(t.last) ? t.removedInView : t.departures)++;
    }
    t.wasActive = on;
  };
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Step();
    for (sv::GameObject* o : sv::Engine::AllObjects()) {
      if (o->CompareTag("Enemy")) watch(ships, o);
      if (o->CompareTag("EnemyBullet")) watch(bullets, o);
    }
  }

  std::map<std::string, int> entered, left;
  for (auto& [o, t] : ships) {
    if (t.entered) ++entered[t.kind];
    left[t.kind] += t.departures;
    EXPECT_EQ(t.removedInView, 0) << t.kind << " vanished inside the field";
    // The stage's boss comes in at the end of its script and stays.
    if ((t.entered || t.departures) && t.kind != BossKind(gm())) {
      EXPECT_TRUE(kinds.count(t.kind)) << t.kind << " is not in the script";
    }
  }
  for (const std::string& kind : kinds) {
    EXPECT_GT(entered[kind], 0) << kind << " never came in";
    EXPECT_GT(left[kind], 0) << kind << " never left through the frame";
  }
  int fired = 0, bulletsLeft = 0;
  for (auto& [o, t] : bullets) {
    fired += t.appearances;
    bulletsLeft += t.departures;
  }
  EXPECT_GT(fired, 20);
  EXPECT_GT(bulletsLeft, 20);

  nlohmann::json report = nlohmann::json::parse(GameReportJson(3600, 60.0));
  EXPECT_EQ(report["scene"], "GameScene");
  EXPECT_EQ(report["stage"], 0);
  EXPECT_EQ(report["pooled"], 2078);
  EXPECT_EQ(report["allEnemyNum"], report["spawnIndex"]);
  EXPECT_GT(report["spawnIndex"].get<int>(), 15);
  EXPECT_EQ(report["hitEnemyNum"], 0);
  EXPECT_EQ(report["life"], 3);
  int activeShips = 0;
  for (const std::string& kind : kinds) activeShips += report["active"][kind].get<int>();
  int stillIn = 0;
  for (auto& [o, t] : ships) stillIn += o->activeSelf() && t.kind != "Enemy3";
  EXPECT_EQ(activeShips, stillIn);
  // Play made no object: everything came from the pools.
  EXPECT_EQ(sv::Engine::objectCount(), objectsAtStart);
}

}  // namespace
}  // namespace svtest
