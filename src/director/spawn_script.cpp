// The stage's spawn script: read from its text resource for the first ten
// stages, generated at random for every later one.
#include <array>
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

void GameManager::makeRandomSpawnData() {
  static constexpr std::array<const char*, 10> kSmallLetters{"S", "S", "N", "N", "M",
                                                             "M", "L", "O", "P", "Q"};
  static constexpr std::array<const char*, 9> kBossLetters{"B", "C", "D", "E", "F",
                                                           "G", "H", "I", "J"};
  static constexpr std::array<float, 15> kDelays{1, 1, 1, 1,   2, 3,   1,  1,
                                                 2, 3, 1.5f, 1, 0.5f, 0.2f, 0.5f};
  sv::Log::Line("Random Spawn!!!");
  spawnList.clear();
  spawnIndex = 0;
  spawnEnd = false;

  for (int i = 0; i < 50; ++i) {
    Spawn s;
    s.delay = kDelays[sv::Random::Range(0, 15)];
    int t = sv::Random::Range(0, 10);
    s.type = kSmallLetters[t];
    // The kamikaze, laser ship and bomber only come from above.
    s.point = t < 7 ? sv::Random::Range(0, 9) : sv::Random::Range(0, 5);
    spawnList.push_back(std::move(s));
  }
  Spawn boss;
  boss.delay = 5;
  boss.point = 2;
  // Every twentieth stage (21, 41, ...) is the station's; index 0 never is,
  // which matters only when stage 1's own script could not be read.
  bool stationStage = stage > 0 && stage % 20 == 0;
  boss.type = stationStage ? "Z" : kBossLetters[sv::Random::Range(0, 9)];
  spawnList.push_back(std::move(boss));

  maxSpawnDelay = spawnList.front().delay;
  SpawnOKLater();
}

int GameManager::MakeShowTimeLogic() {
  static constexpr std::array<int, 5> kCounts{10, 20, 30, 40, 50};
  if (sv::Random::Range(0, 2) == 0) return 0;
  return kCounts[sv::Random::Range(0, 5)];
}
