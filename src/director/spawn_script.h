// Reading a spawn script: one "delay,letter,point" entry per line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "director/spawn.h"
#include "director/spawn_letters.h"

// The longest wait a script entry may ask for; a longer one is cut to this.
inline constexpr float kMaxSpawnDelay = 3600;

struct SpawnScriptResult {
  std::vector<Spawn> entries;
  bool ok = false;
  int line = 0;         // 1-based line of the first problem (0: none or whole text)
  std::string problem;  // what is wrong with it, for the log
  // Things read but mended (a delay cut to kMaxSpawnDelay), each with its line.
  std::vector<std::string> warnings;
};

// Lines end at LF, CR or CRLF; a final line break is allowed, an empty line is
// not. Fields after the third are ignored. A script with no boss entry (by
// `letters`) is refused too: its stage could never end.
SpawnScriptResult ParseSpawnScript(std::string_view text, const SpawnLetters& letters);
