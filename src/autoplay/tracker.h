// Follows what is seen from look to look, so that each thing gets a velocity
// (and a turning speed): a thing is the one of the same kind seen last time
// nearest to where it was heading. Velocities are measured over a short
// stretch of time, since the game moves bodies in fixed physics steps that do
// not fall on every frame.
#pragma once
#include <deque>
#include <vector>

#include "autoplay/sight.h"

namespace sv::autoplay {

struct Tracked {
  Seen seen;
  Vec2 vel;            // world units per second
  float spin = 0;      // degrees per second
  float age = 0;       // seconds since first seen
  int id = 0;
};

class Tracker {
 public:
  Tracker(float historySeconds, float gate) : historySeconds_(historySeconds), gate_(gate) {}
  // `dt`: seconds between the previous look and this one.
  const std::vector<Tracked>& Update(const std::vector<Seen>& now, float dt);
  const std::vector<Tracked>& tracked() const { return tracks_; }
  void Clear();

 private:
  struct Sample {
    Vec2 pos;
    float angle, t;
  };
  float historySeconds_, gate_;
  float clock_ = 0;
  int nextId_ = 1;
  std::vector<Tracked> tracks_;
  std::vector<std::deque<Sample>> history_;  // alongside tracks_
};

}  // namespace sv::autoplay
