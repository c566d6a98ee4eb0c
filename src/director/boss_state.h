// The values of GameManager::bossStat, the boss state the whole play scene reads.
#pragma once

namespace BossState {
inline constexpr int None = 0;       // no boss has appeared in this stage
inline constexpr int OnField = 1;    // a boss is on the field
inline constexpr int Destroyed = 2;  // the boss is destroyed; the stage is ending
inline constexpr int Cleared = 3;    // the stage is cleared; the results follow
}  // namespace BossState
