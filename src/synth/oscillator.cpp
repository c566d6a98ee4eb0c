/*
 * Builds the shared sine table on first use and seeds an oscillator's noise.
 */
#include "synth/oscillator.h"

#include <array>
#include <cmath>
#include <numbers>

namespace sv::synth {

const float* SineTable() {
  static const auto table = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i)
      t[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / kSineTableSize));
    return t;
  }();
  return table.data();
}

// Xorshift never leaves zero, so a zero seed is replaced.
Oscillator::Oscillator(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {
  held_ = Random();
}

}  // namespace sv::synth
