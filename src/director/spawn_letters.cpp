#include "director/spawn_letters.h"

#include <array>

int SpawnLetterIndex(std::string_view letter) {
  // Position in this table is the index into the enemy kind list.
  static constexpr std::array<std::string_view, 17> kLetters{
      "L", "M", "S", "N", "O", "P", "Q", "B", "C", "D", "E", "F", "G", "H", "I", "J", "Z"};
  for (size_t i = 0; i < kLetters.size(); ++i)
    if (kLetters[i] == letter) return static_cast<int>(i);
  return 0;
}
