// A play scene with the clock quiet and the ship standing aside, for the
// bosses' and the station's attack cycles: helpers to bring a boss in, hold
// it still, steer the next random draw and watch the volleys it fires.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "enemies/station.h"
#include "game/game_fixture.h"
#include "platform/physics.h"

namespace svtest {

// A bullet as it was on the frame it came into play.
struct Shot {
  sv::GameObject* object;
  sv::Vec3 position;
  sv::Vec2 velocity;
  float angle;
};

// Bullets that came into play on one frame.
struct Volley {
  float t;                   // seconds since the watch began
  std::vector<Shot> bullets;  // in pool order
};

class BossFight : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
    PassiveShip();
  }

  // A ship boss from its pool at `at`, on stage index `stage`, with the
  // health the spawner would give it; held in place unless `sway`.
  Enemy* Boss(const std::string& kind, sv::Vec3 at, int stage = 0, bool sway = false);
  // The station, activated at `at` on stage index `stage`, with no drift.
  Station& StationAt(sv::Vec3 at, int stage = 0);

  // Makes the next integer draw in [lo, hi) come out as `want`.
  static void NextDrawIs(int lo, int hi, int want);

  // Runs `seconds` and lists every frame on which boss bullets came into play.
  std::vector<Volley> Watch(float seconds);
  // Every active boss bullet back to its pool.
  void ClearBullets();
  std::vector<sv::GameObject*> ActiveBossBullets();

  static sv::Vec2 Velocity(sv::GameObject* o) { return o->body()->velocity; }
  static Shot Snap(sv::GameObject* o) { return {o, o->position(), o->body()->velocity, o->localAngle}; }
  float SpeedOf(const char* kind, float impulse) {
    return impulse / pools().GetPool(kind).front().get()->body()->mass;
  }
};

}  // namespace svtest
