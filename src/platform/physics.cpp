// Kinematic integration and trigger contacts.
//
// Each step: move every active body, gather the active colliders by tag, and
// for every pair of tags that may meet, look the smaller group up in a grid
// of the larger one. Contacts are compared with the previous step's to report
// begin and end, in a stable order, to both objects.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics.h"
#include "platform/world_internal.h"

namespace sv {

namespace {

constexpr int kMaxTags = 64;
constexpr float kGridMinX = -10, kGridMinY = -14, kCell = 0.75f;
constexpr int kGridW = 27, kGridH = 38;

struct Shape {
  GameObject* obj;
  Collider* col;
  ObjRef ref;
  TagId tag;
  float minx, miny, maxx, maxy;
  Vec2 c;       // centre
  Vec2 u, v;    // box axes
  Vec2 h;       // box half extents
  float r;      // circle radius
  bool circle;
  int cx0, cy0, cx1, cy1;  // grid cells covered
};

struct Pair {
  ObjRef a, b;
  bool operator==(const Pair&) const = default;
};

bool PairLess(const Pair& x, const Pair& y) {
  if (x.a.index != y.a.index) return x.a.index < y.a.index;
  if (x.a.gen != y.a.gen) return x.a.gen < y.a.gen;
  if (x.b.index != y.b.index) return x.b.index < y.b.index;
  return x.b.gen < y.b.gen;
}

struct Grid {
  std::vector<int> cellStart;  // kGridW*kGridH + 1
  std::vector<int> items;
  int builtStep = -1;
};

struct PhysicsState {
  uint64_t meets[kMaxTags] = {};
  std::vector<Shape> shapes;
  std::vector<std::vector<int>> byTag;
  Grid grids[kMaxTags];
  std::vector<int> counts;
  std::vector<uint32_t> stamp;
  uint32_t stampNow = 0;
  std::vector<Pair> current, next, events;
  std::vector<ObjRef> forgotten;  // switched off since the last step: their pairs go
  // By slot: the generation and step an object was last switched off in. One
  // switched off during a step hears no more of it, even when it is back on.
  struct Off { uint32_t gen = 0; int step = -1; };
  std::vector<Off> off;
  int step = 0;
};

PhysicsState& P() {
  static PhysicsState* p = new PhysicsState();
  return *p;
}

constexpr float kInvCell = 1.0f / kCell;
// Truncation is floor here: values below the grid are clamped first. Far
// outside it (or NaN) a shape falls in an edge cell.
int CellX(float x) { return TruncClamped((x - kGridMinX) * kInvCell, 0, kGridW - 1); }
int CellY(float y) { return TruncClamped((y - kGridMinY) * kInvCell, 0, kGridH - 1); }

bool MakeShape(GameObject* o, Collider* c, Shape& s) {
  Vec3 p = o->position();
  Vec2 sc = o->lossyScale();
  float ang = o->angle();
  s.obj = o;
  s.col = c;
  s.ref = o->ref();
  s.tag = o->tag;
  Vec2 off{0, 0};
  if (c->offset.x != 0 || c->offset.y != 0) off = RotateDeg({c->offset.x * sc.x, c->offset.y * sc.y}, ang);
  s.c = {p.x + off.x, p.y + off.y};
  if (c->shape == Collider::Shape::Circle) {
    s.circle = true;
    s.r = c->radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
    s.minx = s.c.x - s.r; s.maxx = s.c.x + s.r;
    s.miny = s.c.y - s.r; s.maxy = s.c.y + s.r;
  } else {
    s.circle = false;
    if (ang == 0) {
      s.u = {1, 0};
    } else {
      s.u = {CosDeg(ang), SinDeg(ang)};
    }
    s.v = {-s.u.y, s.u.x};
    s.h = {std::fabs(c->size.x * sc.x) * 0.5f, std::fabs(c->size.y * sc.y) * 0.5f};
    float ex = std::fabs(s.u.x) * s.h.x + std::fabs(s.v.x) * s.h.y;
    float ey = std::fabs(s.u.y) * s.h.x + std::fabs(s.v.y) * s.h.y;
    s.minx = s.c.x - ex; s.maxx = s.c.x + ex;
    s.miny = s.c.y - ey; s.maxy = s.c.y + ey;
  }
  s.cx0 = CellX(s.minx); s.cx1 = CellX(s.maxx);
  s.cy0 = CellY(s.miny); s.cy1 = CellY(s.maxy);
  return true;
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

bool BoxCircle(const Shape& b, const Shape& c) {
  Vec2 d = c.c - b.c;
  float lx = std::clamp(Dot(d, b.u), -b.h.x, b.h.x);
  float ly = std::clamp(Dot(d, b.v), -b.h.y, b.h.y);
  Vec2 closest = b.c + b.u * lx + b.v * ly;
  Vec2 e = c.c - closest;
  return Dot(e, e) <= c.r * c.r;
}

// Separating axes of two rotated boxes: their four edge normals.
bool BoxBox(const Shape& a, const Shape& b) {
  Vec2 d = b.c - a.c;
  const Vec2 axes[4] = {a.u, a.v, b.u, b.v};
  for (Vec2 ax : axes) {
    float ra = a.h.x * std::fabs(Dot(a.u, ax)) + a.h.y * std::fabs(Dot(a.v, ax));
    float rb = b.h.x * std::fabs(Dot(b.u, ax)) + b.h.y * std::fabs(Dot(b.v, ax));
    if (!(std::fabs(Dot(d, ax)) <= ra + rb)) return false;  // NaN: apart
  }
  return true;
}

// Written so that a NaN anywhere reads as apart.
bool Overlap(const Shape& a, const Shape& b) {
  if (!(a.maxx >= b.minx && b.maxx >= a.minx && a.maxy >= b.miny && b.maxy >= a.miny)) return false;
  if (a.circle && b.circle) {
    Vec2 d = a.c - b.c;
    float r = a.r + b.r;
    return Dot(d, d) <= r * r;
  }
  if (a.circle) return BoxCircle(b, a);
  if (b.circle) return BoxCircle(a, b);
  return BoxBox(a, b);
}

void AddPair(PhysicsState& ps, int i, int j) {
  ObjRef a = ps.shapes[i].ref, b = ps.shapes[j].ref;
  if (b.index < a.index || (b.index == a.index && b.gen < a.gen)) std::swap(a, b);
  ps.next.push_back({a, b});
}

void BuildGrid(PhysicsState& ps, TagId tag) {
  Grid& g = ps.grids[tag];
  if (g.builtStep == ps.step) return;
  g.builtStep = ps.step;
  const auto& list = ps.byTag[tag];
  ps.counts.assign(kGridW * kGridH + 1, 0);
  for (int i : list) {
    const Shape& s = ps.shapes[i];
    for (int y = s.cy0; y <= s.cy1; ++y)
      for (int x = s.cx0; x <= s.cx1; ++x) ++ps.counts[y * kGridW + x + 1];
  }
  for (int k = 1; k <= kGridW * kGridH; ++k) ps.counts[k] += ps.counts[k - 1];
  g.cellStart = ps.counts;
  g.items.resize(ps.counts.back());
  for (int i : list) {
    const Shape& s = ps.shapes[i];
    for (int y = s.cy0; y <= s.cy1; ++y)
      for (int x = s.cx0; x <= s.cx1; ++x) g.items[ps.counts[y * kGridW + x]++] = i;
  }
}

void FindPairs(PhysicsState& ps) {
  ps.next.clear();
  int ntags = static_cast<int>(ps.byTag.size());
  for (int ta = 0; ta < ntags; ++ta) {
    for (int tb = ta; tb < ntags; ++tb) {
      if (!(ps.meets[ta] & (uint64_t{1} << tb))) continue;
      auto& A = ps.byTag[ta];
      auto& B = ps.byTag[tb];
      if (A.empty() || B.empty()) continue;
      if (ta == tb) {  // a tag that meets itself: every pair once
        for (size_t i = 0; i < A.size(); ++i)
          for (size_t j = i + 1; j < A.size(); ++j)
            if (Overlap(ps.shapes[A[i]], ps.shapes[A[j]])) AddPair(ps, A[i], A[j]);
        continue;
      }
      if (A.size() * B.size() <= 256) {  // few enough: every pair, no grid
        for (int i : A)
          for (int j : B)
            if (Overlap(ps.shapes[i], ps.shapes[j])) AddPair(ps, i, j);
        continue;
      }
      bool aQueries = A.size() <= B.size();
      const auto& queries = aQueries ? A : B;
      TagId gridTag = aQueries ? tb : ta;
      BuildGrid(ps, gridTag);
      const Grid& g = ps.grids[gridTag];
      for (int qi : queries) {
        const Shape& q = ps.shapes[qi];
        if (++ps.stampNow == 0) { std::fill(ps.stamp.begin(), ps.stamp.end(), 0); ps.stampNow = 1; }
        for (int y = q.cy0; y <= q.cy1; ++y)
          for (int x = q.cx0; x <= q.cx1; ++x) {
            int cell = y * kGridW + x;
            for (int k = g.cellStart[cell]; k < g.cellStart[cell + 1]; ++k) {
              int ci = g.items[k];
              if (ps.stamp[ci] == ps.stampNow) continue;
              ps.stamp[ci] = ps.stampNow;
              if (Overlap(q, ps.shapes[ci])) AddPair(ps, qi, ci);
            }
          }
      }
    }
  }
  std::sort(ps.next.begin(), ps.next.end(), PairLess);
}

bool Live(GameObject* o) {
  if (!o || !o->activeInHierarchy() || !o->collider() || !o->collider()->enabled) return false;
  const auto& off = P().off;
  ObjRef r = o->ref();
  return !(r.index < off.size() && off[r.index].gen == r.gen && off[r.index].step == P().step);
}

// One side hears of a contact: its behaviours in turn, until one of them
// takes it out of play. By index: a handler may add behaviours to it (rare).
void Deliver(GameObject* to, GameObject* other, bool begin) {
  const auto& bs = to->behaviours();
  for (size_t i = 0; i < bs.size() && Live(to); ++i) {
    Behaviour* b = bs[i];
    if (!b->enabled) continue;
    if (begin) b->OnTriggerEnter2D(*other->collider());
    else b->OnTriggerExit2D(*other->collider());
  }
}

// Both sides of a contact, the first (lower slot) first. A side that left play
// earlier in this step hears nothing more in it, and neither side hears of a
// contact with it. The second side still hears when the first took itself out
// of play in its own handler (a bullet that switches itself off on a hit does
// not hide the hit), but not when the first took the second out.
void DeliverPair(const Pair& p, bool begin) {
  GameObject* a = p.a.get();
  GameObject* b = p.b.get();
  if (!Live(a) || !Live(b)) return;
  Deliver(a, b, begin);
  if (Live(b)) Deliver(b, a, begin);
}

}  // namespace

namespace Physics {
void SetPairFilter(std::string_view tagA, std::string_view tagB, bool meet) {
  TagId a = InternTag(tagA), b = InternTag(tagB);
  if (a >= kMaxTags || b >= kMaxTags) return;
  auto& ps = P();
  if (meet) {
    ps.meets[a] |= uint64_t{1} << b;
    ps.meets[b] |= uint64_t{1} << a;
  } else {
    ps.meets[a] &= ~(uint64_t{1} << b);
    ps.meets[b] &= ~(uint64_t{1} << a);
  }
}
void ClearPairFilter() {
  for (auto& m : P().meets) m = 0;
}
int contactCount() { return static_cast<int>(P().current.size()); }
}  // namespace Physics

void PhysicsReset() {
  auto& ps = P();
  ps.current.clear();
  ps.next.clear();
  ps.forgotten.clear();
}

// The pairs go at the next step, all at once: objects are switched off by the
// hundred in a busy frame.
void PhysicsForget(const GameObject* o) {
  auto& ps = P();
  ObjRef r = o->ref();
  ps.forgotten.push_back(r);
  if (ps.off.size() <= r.index) ps.off.resize(r.index + 1);
  ps.off[r.index] = {r.gen, ps.step};
}

namespace {
bool RefLess(ObjRef a, ObjRef b) { return a.index != b.index ? a.index < b.index : a.gen < b.gen; }

void DropForgotten(PhysicsState& ps) {
  if (ps.forgotten.empty()) return;
  std::sort(ps.forgotten.begin(), ps.forgotten.end(), RefLess);
  auto gone = [&](ObjRef r) { return std::binary_search(ps.forgotten.begin(), ps.forgotten.end(), r, RefLess); };
  std::erase_if(ps.current, [&](const Pair& p) { return gone(p.a) || gone(p.b); });
  ps.forgotten.clear();
}
}  // namespace

void PhysicsStep(float dt) {
  auto& w = W();
  auto& ps = P();
  ++ps.step;
  DropForgotten(ps);

  // Integrate, then gather the shapes of active colliders by tag.
  ps.shapes.clear();
  for (GameObject* o : w.bodies) {
    Vec2 v = o->body()->velocity;
    if ((v.x == 0 && v.y == 0) || !o->activeInHierarchy()) continue;
    if (!o->parent()) {
      o->localPosition.x += v.x * dt;
      o->localPosition.y += v.y * dt;
    } else {
      Vec3 p = o->position();
      o->SetPosition({p.x + v.x * dt, p.y + v.y * dt, p.z});
    }
  }
  for (GameObject* o : w.colliders) {
    if (!o->collider()->enabled || o->tag >= kMaxTags) continue;
    if (!ps.meets[o->tag] || !o->activeInHierarchy()) continue;
    Shape s;
    MakeShape(o, o->collider(), s);
    ps.shapes.push_back(s);
  }
  int ntags = 0;
  for (auto& s : ps.shapes) ntags = std::max(ntags, s.tag + 1);
  if (static_cast<int>(ps.byTag.size()) < ntags) ps.byTag.resize(ntags);
  for (auto& l : ps.byTag) l.clear();
  for (int i = 0; i < static_cast<int>(ps.shapes.size()); ++i) ps.byTag[ps.shapes[i].tag].push_back(i);
  if (ps.stamp.size() < ps.shapes.size()) ps.stamp.resize(ps.shapes.size() * 2, 0);

  FindPairs(ps);

  // Begins (in next, not in current) and ends (in current, not in next).
  ps.events.clear();
  std::set_difference(ps.current.begin(), ps.current.end(), ps.next.begin(), ps.next.end(),
                      std::back_inserter(ps.events), PairLess);
  std::vector<Pair> ends = ps.events;
  ps.events.clear();
  std::set_difference(ps.next.begin(), ps.next.end(), ps.current.begin(), ps.current.end(),
                      std::back_inserter(ps.events), PairLess);
  std::vector<Pair> begins = ps.events;
  std::swap(ps.current, ps.next);

  for (const Pair& p : ends) DeliverPair(p, false);
  for (const Pair& p : begins) DeliverPair(p, true);
}

}  // namespace sv
