/*
 * Copies the generator's settings out of scene data into plain tables and collects a message for
 * each required key that came out empty or not positive. Loading carries on after a problem, so
 * one pass can report several.
 */
#include "director/spawn_tables.h"

namespace {

void Need(bool ok, const char* table, const char* key, std::vector<std::string>& problems) {
  if (!ok) problems.push_back(std::string("\"") + table + "\" has no \"" + key + "\"");
}

}  // namespace

RandomSpawnTables RandomSpawnTables::FromData(const sv::Props& p, std::vector<std::string>& problems) {
  RandomSpawnTables t;
  t.entries = p.Int("entries");
  t.letters = p.Strs("letters");
  // Must follow `letters`: the fallback is their count, a position past the last letter, so no
  // letter is limited to the top.
  t.topOnlyFrom = p.Int("topOnlyFrom", static_cast<int>(t.letters.size()));
  t.points = p.Int("points");
  t.topPoints = p.Int("topPoints", t.points);
  t.delays = p.Floats("delays");
  t.bossDelay = p.Float("bossDelay");
  t.bossPoint = p.Int("bossPoint");
  t.stationEvery = p.Int("stationEvery");
  t.fastSpawnCounts = p.Ints("fastSpawnCounts");
  Need(!t.letters.empty(), "randomSpawn", "letters", problems);
  Need(!t.delays.empty(), "randomSpawn", "delays", problems);
  Need(t.points > 0, "randomSpawn", "points", problems);
  Need(!t.fastSpawnCounts.empty(), "randomSpawn", "fastSpawnCounts", problems);
  return t;
}

FastSpawnTable FastSpawnTable::FromData(const sv::Props& p, std::vector<std::string>& problems) {
  FastSpawnTable t;
  t.letter = p.Str("letter");
  t.delays = p.Floats("delays");
  t.firstPoint = p.Int("firstPoint");
  // Without a last point the range shrinks to the single first point.
  t.lastPoint = p.Int("lastPoint", t.firstPoint);
  Need(!t.letter.empty(), "fastSpawn", "letter", problems);
  Need(!t.delays.empty(), "fastSpawn", "delays", problems);
  return t;
}
