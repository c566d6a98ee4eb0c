// One 64-bit number for the state of a running game, to tell two runs apart
// frame for frame: every active object's name, tag, position and velocity
// (the exact bits), the score, lives and stage, the director's timers and
// steps, and the random generator's state.
#pragma once
#include <cstdint>
#include <string>

uint64_t GameStateHash();
std::string HashHex(uint64_t hash);  // 16 lower-case hex digits
