#include "director/spawn_letters.h"


SpawnLetters::SpawnLetters(std::vector<std::string> letters, std::string stationLetter, int firstBossIndex)
    : letters_(std::move(letters)), stationLetter_(std::move(stationLetter)), firstBossIndex_(firstBossIndex) {
  // No boss at all would leave every stage without an end; the station stays one.
  if (firstBossIndex_ < 0 || firstBossIndex_ > stationIndex()) firstBossIndex_ = stationIndex();
}

int SpawnLetters::Index(std::string_view letter) const {
  for (size_t i = 0; i < letters_.size(); ++i)
    if (letters_[i] == letter) return static_cast<int>(i);
  if (!stationLetter_.empty() && letter == stationLetter_) return stationIndex();
  return 0;
}

std::vector<std::string> SpawnLetters::shipBossLetters() const {
  return {letters_.begin() + firstBossIndex_, letters_.end()};
}
