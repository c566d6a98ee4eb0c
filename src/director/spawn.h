// One entry of a stage's spawn script.
#pragma once
#include <string>

struct Spawn {
  float delay = 0;   // seconds after the previous spawn
  std::string type;  // the spawn letter
  int point = 0;     // index into the director's spawn points
};
