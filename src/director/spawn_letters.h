// Spawn letters of the scripts and the enemy kinds they stand for.
#pragma once
#include <string_view>

constexpr int kStationIndex = 16;  // "Z": the station, not a pooled kind
constexpr int kFirstBossIndex = 7;

// Index into the director's enemy kind list; any unknown text is "Enemy0" (0).
int SpawnLetterIndex(std::string_view letter);
