// One 64-bit number for the state of a running game, to tell two runs apart
// frame for frame (a replay checks it): every active object's name, tag,
// transform and velocity (the exact bits), its picture, colour, text and fill,
// an enemy's health and pattern counters; the ship's score, lives, power,
// bombs and shots; the director's timers and steps; the stage's tally, the
// settings and the saved data; the clock, the scene and everything due on
// the clock; and the random generator's state.
#pragma once
#include <cstdint>
#include <string>

uint64_t GameStateHash();
std::string HashHex(uint64_t hash);  // 16 lower-case hex digits
