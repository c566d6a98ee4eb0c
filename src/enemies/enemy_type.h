// The values of Enemy::type, as the templates set them.
#pragma once

namespace EnemyType {
inline constexpr int TwinGunner = 0;  // two aimed bullets side by side
inline constexpr int Gunner = 1;      // one aimed bullet
inline constexpr int Scout = 2;       // one aimed bullet
inline constexpr int Boss = 3;        // attack patterns; its death ends the stage
inline constexpr int Dart = 4;        // one aimed bullet
inline constexpr int LaserShip = 5;   // a beam switched on and off
inline constexpr int Kamikaze = 6;    // launched at the player's ship
inline constexpr int Bomber = 7;      // blows up at the bottom, costing a life
}  // namespace EnemyType
