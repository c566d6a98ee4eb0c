// Spawn letters of the scripts and the enemy kinds they stand for. The letters
// come from the director's scene data: letter i selects the director's enemy
// kind i, the station's letter brings the station, and every letter from the
// first boss on brings a boss.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class SpawnLetters {
 public:
  SpawnLetters() = default;
  SpawnLetters(std::vector<std::string> letters, std::string stationLetter, int firstBossIndex);

  // Index into the director's enemy kind list; the station's letter gives
  // stationIndex(); any other text is "Enemy0" (0). Compared exactly.
  int Index(std::string_view letter) const;
  int stationIndex() const { return static_cast<int>(letters_.size()); }
  bool IsStation(int index) const { return index == stationIndex(); }
  bool IsBoss(int index) const { return index >= firstBossIndex_; }
  // True for the letters that bring a boss (the ship bosses and the station).
  bool IsBossLetter(std::string_view letter) const { return IsBoss(Index(letter)); }

  const std::vector<std::string>& letters() const { return letters_; }
  // The letters of the ship bosses, in table order.
  std::vector<std::string> shipBossLetters() const;
  const std::string& stationLetter() const { return stationLetter_; }

 private:
  std::vector<std::string> letters_;
  std::string stationLetter_;
  int firstBossIndex_ = 0;
};
