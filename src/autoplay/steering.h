// Where the ship should go next. From the ship, a fan of places within reach
// is tried: the ship is flown there at the thumb's top speed along a straight
// line and held, and every danger seen is moved on along its track for a
// short while. A place costs the danger met on the way (sooner counts more)
// and gains for lining up under an enemy to shoot it, for pick-ups collected
// on the way, for staying low in the field and away from its sides. The
// cheapest place wins. When every place is dangerous and the bomb would clear
// what makes it so, or a bomber is about to go off, the bomb is asked for.
#pragma once
#include <vector>

#include "autoplay/autoplay_config.h"
#include "autoplay/tracker.h"

namespace sv::autoplay {

struct SteerChoice {
  Vec2 target;    // the place chosen, world units
  Vec2 velocity;  // the ship's speed towards it this frame
  float danger = 0;
  bool bomb = false;
  int aimId = 0;  // the track lined up under, 0 for none
};

class Steering {
 public:
  explicit Steering(const AutoplayConfig& config) : config_(config) {}
  // What the player knows of the ship beyond the things around it.
  struct ShipState {
    Vec2 pos;
    bool shielded = false;
    float safeFor = 0;  // seconds it still cannot be hurt
    int hits = 0;       // bullets taken this life
    int bombs = 3;      // bombs in stock
  };
  SteerChoice Choose(const ShipState& ship, const std::vector<Tracked>& things, float dt);
  void Bombed() { sinceBomb_ = 0; }
  void Reset();

 private:
  struct Hazard {
    Vec2 pos, vel, half;
    float cosA = 1, sinA = 0;
    float angle = 0, spin = 0;
    Vec2 pivot;
    float swayLo = -1e9f, swayHi = 1e9f;  // its middle is not foreseen beyond these x
    bool round = false, turning = false, bombable = false;
    bool foreseen = false;  // not there yet, only feared: only the time spent in it counts
    float from = 0;         // seconds before which it cannot be there (a beam's clock)
    float weight = 0, margin = 0;
    float Distance(Vec2 p, float t) const;
  };
  struct Item {
    Vec2 pos, vel;
    float reach = 0, value = 0;
  };
  struct Cost {
    float danger = 0, fixedDanger = 0, total = 0;
  };

  // Where a boss's beam has been seen to come from, so it is feared there
  // before it switches on the next time (the same boss comes back in later stages).
  struct BeamRoot {
    int look = -1;         // the boss's picture
    Vec2 root, middle;     // from the boss's middle: the beam's root and its middle
    float angle = 0;
    Vec2 half;
  };
  void Remember(const std::vector<Tracked>& things);
  // A laser ship's beam clock: how long its beam has been off, once known.
  struct BeamClock {
    int id = 0;
    float off = 0;
    bool known = false, seen = false;
  };
  void WatchClocks(const std::vector<Tracked>& things, float dt);
  const BeamClock* ClockOf(int id) const;
  void Foresee(const std::vector<Tracked>& things);

  void Gather(Vec2 ship, const std::vector<Tracked>& things, bool shielded);
  void Aim(Vec2 ship, const std::vector<Tracked>& things);
  float BesideMiddle(Vec2 ship, float middle, float halfWidth, float offset) const;
  Cost Evaluate(Vec2 ship, Vec2 place, float safeFor) const;
  Vec2 Clamp(Vec2 p) const;
  bool BomberDue(const std::vector<Tracked>& things, float safeFor) const;

  const AutoplayConfig& config_;
  std::vector<Hazard> hazards_;
  std::vector<Item> items_;
  std::vector<BeamRoot> roots_;
  std::vector<BeamClock> clocks_;
  bool aiming_ = false;
  float aimX_ = 0;
  int aimId_ = 0;
  float aimSide_ = 0;  // the side of a wide target's middle lined up on last time
  bool hasPrev_ = false;
  Vec2 prevTarget_;
  float sinceBomb_ = 1e9f;
};

}  // namespace sv::autoplay
