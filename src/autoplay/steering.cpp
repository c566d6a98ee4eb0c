/*
 * Picks the ship's next place by pricing a set of candidates against predicted dangers. Choose
 * runs the steps in an order that matters: beam clocks are updated before Gather reads them,
 * Gather empties and refills hazards_ and items_, Foresee adds remembered beams to that list, and
 * Aim consults the result before Evaluate prices the places. Beam roots, clocks, the aim and the
 * last target persist between frames, which keeps the ship from wavering between equal choices.
 */
#include "autoplay/steering.h"

#include <algorithm>
#include <cmath>

#include "autoplay/trig.h"

namespace sv::autoplay {

namespace {
float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Turned by the angle whose cosine and sine are given.
Vec2 Turn(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
}  // namespace

// Beam roots, clocks and the time since the last bomb survive a reset; only the last target and
// the aim are dropped.
void Steering::Reset() {
  hasPrev_ = false;
  aimId_ = 0;
  aimSide_ = 0;
  aiming_ = false;
}

Vec2 Steering::Clamp(Vec2 p) const {
  const PlayTuning& t = config_.play;
  return {std::clamp(p.x, t.fieldMin.x, t.fieldMax.x), std::clamp(p.y, t.fieldMin.y, t.fieldMax.y)};
}

// Distance from p to the hazard's edge t seconds from now. A round hazard uses half.x as its
// radius and goes negative inside; a box gives 0 anywhere inside, so callers subtract the ship's
// radius to detect a touch.
float Steering::Hazard::Distance(Vec2 p, float t) const {
  Vec2 c = pos + vel * t;
  c.x = std::clamp(c.x, swayLo, swayHi);
  float ca = cosA, sa = sinA;
  if (turning) {
    // A beam swings about its root: move its middle round it.
    float a = spin * t;
    // The root is held still, so vel and the sway limits do not apply here. With the root at the
    // origin, a middle at (0, -2) spinning 90 degrees a second is at (2, 0) after one second.
    c = pivot + Turn(pos - pivot, CosDeg(a), SinDeg(a));
    ca = CosDeg(angle + a);
    sa = SinDeg(angle + a);
  }
  Vec2 d = p - c;
  if (round) return Len(d) - half.x;
  // Turning the offset back by the beam's angle puts it in the box's own axes, where the nearest
  // edge is a plain per-axis test.
  Vec2 local{ca * d.x + sa * d.y, -sa * d.x + ca * d.y};
  float qx = std::max(std::fabs(local.x) - half.x, 0.f), qy = std::max(std::fabs(local.y) - half.y, 0.f);
  return std::sqrt(qx * qx + qy * qy);
}

namespace {
constexpr float kRootNear = 0.4f;  // a beam's end this near a remembered root is that beam
constexpr size_t kRootsKept = 64;
constexpr float kClockGuard = 0.25f;  // a beam's clock is trusted to within this

// The two ends of a beam along its length.
void Ends(const Seen& b, Vec2& a, Vec2& c) {
  // A beam's length runs along its own y axis: at 0 degrees the ends lie above and below the
  // middle, at 90 degrees to its left and right.
  Vec2 axis{-SinDeg(b.angle) * b.half.y, CosDeg(b.angle) * b.half.y};
  a = b.pos + axis;
  c = b.pos - axis;
}

bool Inside(const Seen& box, Vec2 p, float pad) {
  return std::fabs(p.x - box.pos.x) <= box.half.x + pad && std::fabs(p.y - box.pos.y) <= box.half.y + pad;
}
}  // namespace

// Learns where bosses' beams start. Either end may be the root, so both are tried, and the one
// within the boss's upright box, widened by kRootNear, is stored relative to the boss.
void Steering::Remember(const std::vector<Tracked>& things) {
  for (const Tracked& b : things) {
    if (b.seen.kind != Kind::Beam) continue;
    Vec2 e[2];
    Ends(b.seen, e[0], e[1]);
    for (const Tracked& boss : things) {
      if (boss.seen.kind != Kind::Boss || config_.pictures[static_cast<size_t>(boss.seen.rule)].round) continue;
      for (Vec2 end : e) {
        if (!Inside(boss.seen, end, kRootNear)) continue;
        Vec2 root = end - boss.seen.pos;
        bool known = false;
        // A root close to one already stored for the same look is not stored again, so the beam's
        // first seen angle and size are the ones kept. Once the list is full, new roots are
        // ignored.
        for (const BeamRoot& r : roots_) known = known || (r.look == boss.seen.look && Len(r.root - root) < kRootNear);
        if (!known && roots_.size() < kRootsKept)
          roots_.push_back({boss.seen.look, root, b.seen.pos - boss.seen.pos, b.seen.angle, b.seen.half});
      }
    }
  }
}

// A beam is its ship's while its upper end is on the ship.
static bool BeamOn(const Tracked& ship, const std::vector<Tracked>& things) {
  for (const Tracked& b : things) {
    if (b.seen.kind != Kind::Beam) continue;
    Vec2 e0, e1;
    Ends(b.seen, e0, e1);
    if (Inside(ship.seen, e0.y > e1.y ? e0 : e1, kRootNear)) return true;
  }
  return false;
}

// Rebuilds the clock list from the ships present now, so the clock of a ship that has gone
// disappears with it. The old list stays readable through ClockOf until the swap at the end.
void Steering::WatchClocks(const std::vector<Tracked>& things, float dt) {
  std::vector<BeamClock> clocks;
  for (const Tracked& s : things) {
    const PictureRule& rule = config_.pictures[static_cast<size_t>(s.seen.rule)];
    if (s.seen.kind != Kind::Enemy || rule.beamOff <= 0) continue;
    BeamClock c;
    if (const BeamClock* old = ClockOf(s.id)) c = *old;
    c.id = s.id;
    if (s.seen.pos.y > rule.beamBelow) {
      // Above the line the clock is known and held at zero, so the count starts as the ship
      // crosses it.
      c = {s.id, 0, true, false};  // the clock waits until the ship is low enough
    } else if (BeamOn(s, things)) {
      // Seeing the beam on also fixes the clock: it restarts from zero in the first frame the beam
      // is gone.
      c.known = c.seen = true;
      c.off = 0;
    } else {
      // A ship first met below the line with its beam off counts too, but stays unknown, and
      // Gather then ignores the count.
      c.off += dt;
    }
    clocks.push_back(c);
  }
  clocks_ = std::move(clocks);
}

const Steering::BeamClock* Steering::ClockOf(int id) const {
  for (const BeamClock& c : clocks_)
    if (c.id == id) return &c;
  return nullptr;
}

// A remembered beam that is not on now is feared as it first came.
void Steering::Foresee(const std::vector<Tracked>& things) {
  const PlayTuning& t = config_.play;
  for (const Tracked& boss : things) {
    if (boss.seen.kind != Kind::Boss) continue;
    const PictureRule& rule = config_.pictures[static_cast<size_t>(boss.seen.rule)];
    for (const BeamRoot& r : roots_) {
      if (r.look != boss.seen.look) continue;
      Vec2 root = boss.seen.pos + r.root;
      bool on = false;
      for (const Tracked& b : things) {
        if (b.seen.kind != Kind::Beam) continue;
        Vec2 e0, e1;
        Ends(b.seen, e0, e1);
        on = on || Len(e0 - root) < kRootNear || Len(e1 - root) < kRootNear;
      }
      // A beam that is on is already among the things, so Gather deals with the real one.
      if (on) continue;
      Hazard h;
      h.pos = boss.seen.pos + r.middle;
      h.vel = boss.vel;
      h.half = r.half;
      h.angle = r.angle;
      h.cosA = CosDeg(r.angle);
      h.sinA = SinDeg(r.angle);
      h.weight = t.weights.column;
      h.margin = t.margins.column;
      h.foreseen = true;
      // The sway limits are the boss's, so they are shifted by the beam's offset: limits of -1 to
      // 1 with an offset of 0.5 become -0.5 to 1.5. Including the present x keeps the clamp from
      // making the beam jump.
      h.swayLo = std::min(h.pos.x, rule.sway.x + r.middle.x);
      h.swayHi = std::max(h.pos.x, rule.sway.y + r.middle.x);
      hazards_.push_back(h);
    }
  }
}

void Steering::Gather(Vec2 ship, const std::vector<Tracked>& things, bool shielded) {
  const PlayTuning& t = config_.play;
  hazards_.clear();
  items_.clear();
  for (const Tracked& tr : things) {
    const Seen& s = tr.seen;
    const PictureRule& rule = config_.pictures[static_cast<size_t>(s.rule)];
    if (s.kind == Kind::Pickup) {
      items_.push_back({s.pos, tr.vel, std::max(s.half.x, s.half.y) + t.itemReach, rule.value});
      continue;
    }
    // Beams switch on without warning: the strip below a laser ship or a boss is feared.
    if ((s.kind == Kind::Enemy || s.kind == Kind::Boss) && rule.column.y > 0) {
      Hazard col;
      // The strip hangs from the lower edge: a ship at y 4 with half.y 0.5 and a column 8 long
      // gives a middle at -0.5, covering 3.5 down to -4.5.
      col.pos = {s.pos.x, s.pos.y - s.half.y - rule.column.y * 0.5f};
      col.vel = tr.vel;
      col.half = {rule.column.x, rule.column.y * 0.5f};
      col.weight = t.weights.column;
      col.margin = t.margins.column;
      if (rule.beamOff > 0) {
        // A clock that is known says when the beam can come on; an unknown one, any time.
        const BeamClock* clock = ClockOf(tr.id);
        // With beamOff 3 and the beam off for 1 second, the strip counts from 1.75 seconds on.
        // Without a known clock, from stays 0 and the strip counts at once.
        if (clock && clock->known) col.from = std::max(0.f, rule.beamOff - kClockGuard - clock->off);
      } else {
        // No clock can date this beam, so only the time spent under it is charged, not the worst
        // moment.
        col.foreseen = true;
      }
      col.swayLo = std::min(s.pos.x, rule.sway.x);
      col.swayHi = std::max(s.pos.x, rule.sway.y);
      hazards_.push_back(col);
    }
    float weight = 0, margin = 0;
    switch (s.kind) {
      case Kind::Enemy: weight = t.weights.enemy, margin = t.margins.enemy; break;
      case Kind::Boss: weight = t.weights.boss, margin = t.margins.boss; break;
      case Kind::Bullet: weight = t.weights.bullet, margin = t.margins.bullet; break;
      case Kind::Beam: weight = t.weights.beam, margin = t.margins.beam; break;
      default: continue;
    }
    // The shield takes ships and bullets; beams go through it.
    if (shielded && s.kind != Kind::Beam) continue;
    Hazard h;
    h.pos = s.pos;
    h.vel = tr.vel;
    h.half = s.half;
    h.angle = s.angle;
    h.cosA = CosDeg(s.angle);
    h.sinA = SinDeg(s.angle);
    h.round = rule.round;
    h.bombable = rule.bombClears;
    h.weight = weight;
    h.margin = margin;
    h.swayLo = std::min(s.pos.x, rule.sway.x);
    h.swayHi = std::max(s.pos.x, rule.sway.y);
    // Slower turning is ignored, and such a beam is moved along its track like anything else.
    if (s.kind == Kind::Beam && std::fabs(tr.spin) > 2) {
      h.turning = true;
      h.spin = tr.spin;
      h.swayLo = -1e9f;  // a turning beam's middle swings round its root, wherever that is
      h.swayHi = 1e9f;
      Vec2 axis{-h.sinA * s.half.y, h.cosA * s.half.y};
      // The upper end is taken as the root, as beams are fired downwards from ships above.
      h.pivot = (s.pos + axis).y >= (s.pos - axis).y ? s.pos + axis : s.pos - axis;
    }
    float size = std::max(h.half.x, h.half.y) * (h.turning ? 2 : 1);
    // Further off than the ship and the danger can close within the horizon, it cannot change any
    // cost, so it is left out. A turning beam counts double its size because its far end sweeps
    // round the root.
    float reach = (t.maxSpeed + Len(h.vel)) * t.horizon + size + h.margin + t.shipRadius + 0.5f;
    if (Len(h.pos - ship) <= reach) hazards_.push_back(h);
  }
}

// Off the middle of a wide target, where no beam is feared, as near the ship
// as can be: the offset on either side, then further out, then nearer in.
float Steering::BesideMiddle(Vec2 ship, float middle, float halfWidth, float offset) const {
  const PlayTuning& t = config_.play;
  const float shares[] = {1, 1.5f, 0.5f};
  // This default stands when each candidate falls outside the field or too near the target's edge.
  float best = middle + (ship.x >= middle ? offset : -offset), bestCost = 1e9f;
  for (float share : shares) {
    for (float side : {-1.f, 1.f}) {
      // With the middle at 0 and an offset of 0.8, the places tried are 0.8, then 1.2, then 0.4 on
      // both sides.
      float x = middle + side * offset * share;
      if (x < t.fieldMin.x || x > t.fieldMax.x || std::fabs(x - middle) > halfWidth * 0.9f) continue;
      // Changing sides crosses under the middle: it is done only for a good reason.
      float cost = std::fabs(x - ship.x) + (share == 1 ? 0 : 0.5f) + (aimSide_ != 0 && side != aimSide_ ? 1.f : 0.f);
      for (const Hazard& h : hazards_)
        if (h.foreseen && h.Distance({x, ship.y}, 0) - t.shipRadius < h.margin) cost += 100;
      // A feared beam adds 100, so a place under one wins only when no clear place is left.
      if (cost < bestCost) {
        bestCost = cost;
        best = x;
      }
    }
  }
  return best;
}

// Chooses the enemy or boss to line up under; the lowest score wins. Id 0 stands for no target.
void Steering::Aim(Vec2 ship, const std::vector<Tracked>& things) {
  const PlayTuning& t = config_.play;
  float best = 1e9f;
  int bestId = 0;
  float bestX = 0, bestMiddle = 0;
  for (const Tracked& tr : things) {
    const Seen& s = tr.seen;
    if (s.kind != Kind::Enemy && s.kind != Kind::Boss) continue;
    const PictureRule& rule = config_.pictures[static_cast<size_t>(s.rule)];
    if (rule.avoidAim) continue;
    float above = s.pos.y - ship.y;
    if (above < 0.5f || s.pos.y > t.fieldMax.y + 0.3f || std::fabs(s.pos.x) > 3.3f) continue;
    // Shots need time to climb: at 6 units above, a shot speed of 12 and a sideways speed of 1,
    // the aim leads by 0.5.
    float lead = s.pos.x + tr.vel.x * (above / t.shotSpeed);
    const float middle = lead;
    if (rule.aimOffset > 0) lead = BesideMiddle(ship, middle, s.half.x, rule.aimOffset);
    float score = std::fabs(lead - ship.x) + 0.25f * above;
    if (s.kind == Kind::Boss) score += 1.5f;
    // The current target gets a head start, so two near equal ones do not make the aim flip each
    // frame.
    if (tr.id == aimId_) score -= 0.8f;
    if (rule.bomber) score -= 100 + (t.fieldMax.y - s.pos.y);  // the lowest bomber first
    if (score < best) {
      best = score;
      bestId = tr.id;
      bestX = lead;
      bestMiddle = middle;
    }
  }
  // The remembered side belongs to one target, so a new one starts without a preference.
  if (bestId != aimId_) aimSide_ = 0;
  if (bestId != 0 && std::fabs(bestX - bestMiddle) > 0.05f) aimSide_ = bestX > bestMiddle ? 1.f : -1.f;
  aiming_ = bestId != 0;
  aimId_ = bestId;
  aimX_ = std::clamp(bestX, t.fieldMin.x, t.fieldMax.x);
}

// Prices flying to place and staying there. Danger is sampled along the way at steps of t.step,
// then the goals are added; lower is better and gains count as negative cost.
Steering::Cost Steering::Evaluate(Vec2 ship, Vec2 place, float safeFor) const {
  const PlayTuning& t = config_.play;
  Cost c;
  Vec2 dir = place - ship;
  float length = Len(dir);
  Vec2 u = length > 1e-6f ? dir * (1.0f / length) : Vec2{0, 0};
  // The half rounds to the nearest whole step: a horizon of 1.2 in steps of 0.1 gives 12. The
  // arrays hold 128 samples, so a longer look ahead is cut there.
  const int steps = std::max(1, static_cast<int>(t.horizon / t.step + 0.5f));
  Vec2 path[128];
  float when[128];
  const int n = std::min(steps, 128);
  for (int k = 0; k < n; ++k) {
    when[k] = (k + 1) * t.step;
    // The ship travels at top speed until it has covered the length, then waits at the place for
    // the remaining samples.
    path[k] = ship + u * std::min(t.maxSpeed * when[k], length);
  }
  // A danger costs its worst moment on the way, and the time spent in it
  // (so that leaving a beam's strip soon is better than late).
  for (const Hazard& h : hazards_) {
    float worst = 0, exposure = 0;
    for (int k = 0; k < n; ++k) {
      // The safe window is cut short by 0.1 seconds, so danger counts slightly before it ends.
      if (when[k] < safeFor - 0.1f || when[k] < h.from) continue;  // cannot be hurt yet, or it is not there yet
      float d = h.Distance(path[k], when[k]) - t.shipRadius;
      // Touching costs 1. Within the margin the cost rises from 0 at its edge to 0.4 at contact;
      // halfway in, it is 0.1.
      float pen = d < 0 ? 1.f : d < h.margin ? 0.4f * (1 - d / h.margin) * (1 - d / h.margin) : 0.f;
      // A danger met after t.decay seconds counts half as much as one met now.
      pen /= 1 + when[k] / t.decay;
      worst = std::max(worst, pen);
      exposure += pen;
    }
    float cost = h.weight * ((h.foreseen ? 0 : worst) + t.exposure * exposure / static_cast<float>(n));
    c.danger += cost;
    // Danger a bomb would not clear is summed apart, so Choose can tell whether bombing would
    // help. Strips and foreseen beams are part of it.
    if (!h.bombable) c.fixedDanger += cost;
  }

  float goal = t.homeWeight * std::fabs(place.y - t.homeY);
  if (aiming_) goal += t.alignWeight * std::min(std::fabs(place.x - aimX_), t.alignCap);
  float centre = (t.fieldMin.x + t.fieldMax.x) * 0.5f;
  goal += t.wallWeight * std::max(0.f, std::fabs(place.x - centre) - t.wallX);
  if (hasPrev_) goal += t.stickWeight * Len(place - prevTarget_);
  goal += t.moveWeight * length;
  for (const Item& it : items_) {
    bool met = false;
    for (int k = 0; k < n && !met; ++k) {
      if (Len(path[k] - (it.pos + it.vel * when[k])) < it.reach) {
        // An item met at the very end of the horizon is worth half of one met at once, and each
        // counts once per path.
        goal -= t.itemWeight * it.value * (1 - 0.5f * when[k] / t.horizon);
        met = true;
      }
    }
    // An item out of reach still pulls a little, more the nearer the place is to where it will be.
    if (!met) goal -= t.itemFarWeight * it.value / (1 + Len(place - (it.pos + it.vel * t.horizon)));
  }
  c.total = c.danger + goal;
  return c;
}

bool Steering::BomberDue(const std::vector<Tracked>& things, float safeFor) const {
  const PlayTuning& t = config_.play;
  // The ship will still be unhurtable beyond the lead time, so no bomb is needed yet.
  if (safeFor > t.bomberLead) return false;
  for (const Tracked& tr : things) {
    if (tr.seen.kind != Kind::Enemy || !config_.pictures[static_cast<size_t>(tr.seen.rule)].bomber) continue;
    float y = tr.seen.pos.y;
    // With the line at 2, a lead of 0.5 and a fall of 1 a second, a bomber at 2.5 is due, as it
    // will be at 2. One already a unit or more below the line is ignored, and one that rises is
    // treated as standing still.
    if (y > t.bomberLine - 1 && y + std::min(tr.vel.y, 0.f) * t.bomberLead <= t.bomberLine + 0.05f) return true;
  }
  return false;
}

SteerChoice Steering::Choose(const ShipState& state, const std::vector<Tracked>& things, float dt) {
  const PlayTuning& t = config_.play;
  const Vec2 ship = state.pos;
  const float safeFor = state.safeFor;
  sinceBomb_ += dt;
  WatchClocks(things, dt);
  Remember(things);
  Gather(ship, things, state.shielded);
  Foresee(things);
  Aim(ship, things);

  std::vector<Vec2> places;
  // Staying put goes first: it seeds the best cost, and since a later place must be strictly
  // cheaper, ties leave the ship where it is.
  places.push_back(ship);
  for (int i = 0; i < t.directions; ++i) {
    float deg = 360.0f * static_cast<float>(i) / static_cast<float>(t.directions);
    Vec2 u{CosDeg(deg), SinDeg(deg)};
    for (float r : t.radii) places.push_back(Clamp(ship + u * r));
  }
  if (aiming_) places.push_back(Clamp({aimX_, t.homeY}));
  for (const Item& it : items_) places.push_back(Clamp(it.pos));
  if (hasPrev_) places.push_back(prevTarget_);

  SteerChoice choice;
  Cost best;
  float fixedBest = 1e9f;
  for (size_t i = 0; i < places.size(); ++i) {
    Cost c = Evaluate(ship, places[i], safeFor);
    // This minimum is over all places, not just the chosen one: it asks whether anywhere would be
    // fine once the bomb has cleared what it can.
    fixedBest = std::min(fixedBest, c.fixedDanger);
    if (i == 0 || c.total < best.total) {
      best = c;
      choice.target = places[i];
    }
  }
  choice.danger = best.danger;
  choice.aimId = aimId_;
  prevTarget_ = choice.target;
  hasPrev_ = true;

  Vec2 d = choice.target - ship;
  float length = Len(d);
  // Near the target the speed drops so the ship lands on it instead of passing: 0.05 units away at
  // 0.02 seconds a frame gives at most 2.5 units a second.
  if (length > 1e-6f && dt > 0) choice.velocity = d * (std::min(t.maxSpeed, length / dt) / length);

  // Bombs come back with every life: spend one rather than be hit.
  float limit = t.bombDanger * std::max(0.4f, 1 - static_cast<float>(state.hits) / 25);
  // Hits taken lower the limit: after 10 it is 0.6 of bombDanger, and from 15 on it stays at 0.4.
  // A stock at or below the reserve doubles it, so the last bombs go only in worse trouble.
  if (state.bombs <= t.bombReserve) limit *= 2;
  bool cornered = best.danger >= limit && fixedBest < limit * 0.5f;
  // Asking does not restart the cooldown; Bombed() does, so the request repeats each frame while
  // its cause lasts until that is called.
  choice.bomb = sinceBomb_ >= t.bombCooldown && (cornered || BomberDue(things, safeFor));
  return choice;
}

}  // namespace sv::autoplay
