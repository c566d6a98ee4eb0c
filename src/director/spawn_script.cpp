// The stage's spawn script: read from its text resource for the first ten
// stages, generated at random for every later one.
#include <optional>
#include <string>

#include "director/game_manager.h"
#include "director/spawn_script.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"

void GameManager::readSpawnFile() {
  sv::Log::Line("Fixed Spawn!!!");
  spawnList.clear();
  spawnIndex = 0;
  spawnEnd = false;

  std::string name = "stage " + std::to_string(stage);
  std::optional<std::string> text = sv::Resources::LoadText(name);
  SpawnScriptResult script;
  if (text) {
    script = ParseSpawnScript(*text, letters_);
  } else {
    script.problem = "the resource is missing";
  }
  if (!script.ok) {
    // A damaged script must not stop the game: play a generated stage instead.
    std::string where = script.line > 0 ? " line " + std::to_string(script.line) : "";
    sv::Log::Line("Spawn script \"" + name + "\"" + where + ": " + script.problem +
                  "; playing a generated script");
    makeRandomSpawnData();
    return;
  }
  for (const std::string& w : script.warnings) sv::Log::Line("Spawn script \"" + name + "\" " + w);
  spawnList = std::move(script.entries);
  maxSpawnDelay = spawnList.front().delay;
  SpawnOKLater();
}

namespace {

// A uniform draw from the table; an empty table draws nothing and gives `none`.
template <class T>
T Draw(const std::vector<T>& table, T none) {
  if (table.empty()) return none;
  return table[sv::Random::Range(0, static_cast<int>(table.size()))];
}

}  // namespace

void GameManager::makeRandomSpawnData() {
  sv::Log::Line("Random Spawn!!!");
  spawnList.clear();
  spawnIndex = 0;
  spawnEnd = false;

  const RandomSpawnTables& r = random_;
  for (int i = 0; i < r.entries; ++i) {
    Spawn s;
    s.delay = Draw(r.delays, 1.f);
    int t = r.letters.empty() ? 0 : sv::Random::Range(0, static_cast<int>(r.letters.size()));
    s.type = r.letters.empty() ? std::string() : r.letters[t];
    // The kamikaze, laser ship and bomber only come from above.
    s.point = sv::Random::Range(0, t < r.topOnlyFrom ? r.points : r.topPoints);
    spawnList.push_back(std::move(s));
  }
  Spawn boss;
  boss.delay = r.bossDelay;
  boss.point = r.bossPoint;
  // Every twentieth stage (21, 41, ...) is the station's; index 0 never is,
  // which matters only when stage 1's own script could not be read.
  bool stationStage = r.stationEvery > 0 && stage > 0 && stage % r.stationEvery == 0;
  boss.type = stationStage ? letters_.stationLetter() : Draw(letters_.shipBossLetters(), letters_.stationLetter());
  spawnList.push_back(std::move(boss));

  maxSpawnDelay = spawnList.front().delay;
  SpawnOKLater();
}

int GameManager::MakeShowTimeLogic() {
  if (sv::Random::Range(0, 2) == 0) return 0;
  return Draw(random_.fastSpawnCounts, 0);
}
