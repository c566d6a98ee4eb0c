// The one random generator. Seeded from entropy at program start; the game
// never seeds it, the command line and tests may.
#pragma once
#include <array>
#include <cstdint>
#include "platform/math.h"

namespace sv::Random {
void Seed(uint64_t seed);
void SeedFromEntropy();
// A seed drawn from entropy, for a run that must know its seed (a replay's).
uint64_t EntropySeed();
int Range(int minInclusive, int maxExclusive);   // empty range yields min
float Range(float minInclusive, float maxInclusive);
Vec3 InsideUnitSphere();
uint32_t Next();
// The generator's whole state, for hashing a game's state; reading it draws nothing.
std::array<uint64_t, 4> State();
}  // namespace sv::Random
