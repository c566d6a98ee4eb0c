// The tables of generated stages and of the fast spawns while a laser runs,
// from the director's scene data ("randomSpawn" and "fastSpawn").
#pragma once
#include <string>
#include <vector>

#include "platform/data.h"

struct RandomSpawnTables {
  int entries = 0;                   // small-ship entries before the boss
  std::vector<std::string> letters;  // drawn uniformly, so a repeated letter weighs more
  int topOnlyFrom = 0;               // letters from this position on enter only from above
  int points = 0, topPoints = 0;     // spawn points 0 .. points - 1, or 0 .. topPoints - 1
  std::vector<float> delays;         // drawn uniformly
  float bossDelay = 0;
  int bossPoint = 0;
  int stationEvery = 0;              // the station is the boss of every such stage index (0: never)
  std::vector<int> fastSpawnCounts;  // fast spawns of a stage that gets any

  // Names what is missing in `problems`; a missing table draws nothing.
  static RandomSpawnTables FromData(const sv::Props& p, std::vector<std::string>& problems);
};

struct FastSpawnTable {
  std::string letter;
  std::vector<float> delays;  // drawn uniformly
  int firstPoint = 0, lastPoint = 0;

  static FastSpawnTable FromData(const sv::Props& p, std::vector<std::string>& problems);
};
