#include "autoplay/tracker.h"

#include <algorithm>
#include <cmath>

namespace sv::autoplay {

namespace {
float Wrap180(float deg) {
  if (!std::isfinite(deg)) return 0;
  while (deg > 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
}
}  // namespace

void Tracker::Clear() {
  tracks_.clear();
  history_.clear();
}

const std::vector<Tracked>& Tracker::Update(const std::vector<Seen>& now, float dt) {
  clock_ += dt;
  // Every pair of an old track and a new sighting of the same kind, close
  // enough to be one thing; the nearest pairs are taken first.
  struct Pair {
    float d2;
    size_t old, cur;
  };
  std::vector<Pair> pairs;
  const float gate2 = gate_ * gate_;
  for (size_t o = 0; o < tracks_.size(); ++o) {
    const Tracked& t = tracks_[o];
    Vec2 expect = t.seen.pos + t.vel * dt;
    for (size_t c = 0; c < now.size(); ++c) {
      if (now[c].kind != t.seen.kind) continue;
      Vec2 d = now[c].pos - expect;
      float d2 = d.x * d.x + d.y * d.y;
      if (d2 <= gate2) pairs.push_back({d2, o, c});
    }
  }
  // Ties keep the order of the lists, so the same sights give the same tracks.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.d2 < b.d2; });
  std::vector<int> oldFor(now.size(), -1);
  std::vector<bool> oldTaken(tracks_.size(), false);
  for (const Pair& p : pairs) {
    if (oldTaken[p.old] || oldFor[p.cur] >= 0) continue;
    oldTaken[p.old] = true;
    oldFor[p.cur] = static_cast<int>(p.old);
  }

  std::vector<Tracked> tracks;
  std::vector<std::deque<Sample>> history;
  tracks.reserve(now.size());
  history.reserve(now.size());
  for (size_t c = 0; c < now.size(); ++c) {
    Tracked t;
    std::deque<Sample> h;
    if (int o = oldFor[c]; o >= 0) {
      t = tracks_[static_cast<size_t>(o)];
      h = std::move(history_[static_cast<size_t>(o)]);
      t.age += dt;
    } else {
      t.id = nextId_++;
    }
    t.seen = now[c];
    h.push_back({now[c].pos, now[c].angle, clock_});
    // Keep the newest sample older than the stretch, to measure across all of it.
    while (h.size() > 2 && clock_ - h[1].t >= historySeconds_) h.pop_front();
    const Sample& first = h.front();
    float span = clock_ - first.t;
    if (span > 1e-6f) {
      t.vel = (now[c].pos - first.pos) * (1.0f / span);
      t.spin = Wrap180(now[c].angle - first.angle) / span;
    }
    tracks.push_back(t);
    history.push_back(std::move(h));
  }
  tracks_ = std::move(tracks);
  history_ = std::move(history);
  return tracks_;
}

}  // namespace sv::autoplay
