// xoshiro256** seeded through splitmix64: the same draws on every platform.
#include "platform/random.h"

#include <chrono>
#include <random>

namespace sv::Random {

namespace {
// Shared by every draw, with no lock. It must never be all zero, since the step would then give
// zeros forever.
uint64_t s[4] = {1, 2, 3, 4};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
uint64_t Next64() {
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}
// The constant initialiser of s is in place before this constructor runs, so the entropy seed
// isn't overwritten.
struct AutoSeed { AutoSeed() { SeedFromEntropy(); } } gAutoSeed;
}  // namespace

void Seed(uint64_t seed) {
  uint64_t x = seed;
  // Each call advances x, so the four words differ and at most one can be zero, even for seed 0.
  for (auto& v : s) v = SplitMix(x);
}

uint64_t EntropySeed() {
  std::random_device rd;
  return (uint64_t{rd()} << 32) ^ rd() ^
         static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void SeedFromEntropy() { Seed(EntropySeed()); }

std::array<uint64_t, 4> State() { return {s[0], s[1], s[2], s[3]}; }

uint32_t Next() { return static_cast<uint32_t>(Next64() >> 32); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first: INT_MIN to INT_MAX gives 4294967295, which overflows int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift with rejection: unbiased.
  uint64_t m = static_cast<uint64_t>(Next()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn. The division is
    // skipped when low >= span.
    uint32_t threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 32));
}

float Range(float minInclusive, float maxInclusive) {
  // 24 bits over [0, 1] with both ends reachable.
  float u = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
  return minInclusive + (maxInclusive - minInclusive) * u;
}

Vec3 InsideUnitSphere() {
  for (;;) {
    // Braces fix the draw order x, y, z. About 52% of tries land inside, so the number of draws
    // varies by call.
    Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}

}  // namespace sv::Random
