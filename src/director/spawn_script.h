// Reading a spawn script: one "delay,letter,point" entry per line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "director/spawn.h"

struct SpawnScriptResult {
  std::vector<Spawn> entries;
  bool ok = false;
  int line = 0;         // 1-based line of the first problem (0: none or whole text)
  std::string problem;  // what is wrong with it, for the log
};

// Lines end at LF, CR or CRLF; a final line break is allowed, an empty line is
// not. Fields after the third are ignored. A script with no boss entry is
// refused too: its stage could never end.
SpawnScriptResult ParseSpawnScript(std::string_view text);

// True for the letters that bring a boss (the ship bosses and the station).
bool IsBossLetter(std::string_view letter);
