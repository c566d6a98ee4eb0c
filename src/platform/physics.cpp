// Kinematic integration and trigger contacts.
//
// Each step: move every active body, gather the active colliders by tag, and
// for every pair of tags that may meet, test every pair when one side is a
// handful (the ship, the borders), else look the larger group up in a grid of
// the smaller one. Contacts are compared with the previous step's to report
// begin and end, in a stable order, to both objects.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics.h"
#include "platform/world_internal.h"

namespace sv {

// A rotated box's axes, kept on its collider for the angle they were worked
// out for.
struct ColliderAxes {
  static Vec2 For(Collider& c, float angle) {
    if (c.axesAngle_ != angle) [[unlikely]] Turn(c, angle);
    return c.axis_;
  }
  [[gnu::noinline]] static void Turn(Collider& c, float angle) {
    c.axesAngle_ = angle;
    c.axis_ = {CosDeg(angle), SinDeg(angle)};
  }
};

namespace {

constexpr int kMaxTags = 64;
constexpr float kGridMinX = -10, kGridMinY = -14, kCell = 0.4f;
constexpr int kGridW = 50, kGridH = 71;

// What the narrow phase needs of a collider this step.
struct Shape {
  ObjRef ref;
  Vec2 c;       // centre
  Vec2 u;       // box axis; the other one is u turned a quarter (Turned)
  Vec2 h;       // box half extents
  float r;      // circle radius
  bool circle;
};
// A box's second axis from its first: the first turned a quarter, anticlockwise.
inline Vec2 Turned(Vec2 u) { return {-u.y, u.x}; }

// Its bounds and the grid cells they cover, kept apart: the broad phase
// reads only these, for thousands of pairs.
struct Box {
  float minx, miny, maxx, maxy;
};
struct Cells {
  int16_t x0, y0, x1, y1;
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


// One group's shapes by the grid cells they cover, over the rows they span
// (from row y0 to y1).
struct Grid {
  int y0 = 0, y1 = -1;
  std::vector<int> cellStart;  // (y1 - y0 + 1) * kGridW + 1
  std::vector<int> items;
};

// A group of up to kMaskWords * 64 shapes as sets of bits by grid row and by
// grid column: in cells, a shape meets the members found both in the rows and
// in the columns it covers, each of them once. Beside the sets of single rows
// (columns) are the unions of 2 and of 4 in a row from each, so the union of
// any 1 to kSpan of them is the union of two sets; wider ones are read one by
// one. The sets have kSpan spare at the end.
constexpr size_t kMaskWords = 4;
constexpr int kSpan = 4;
struct Band {
  std::vector<uint64_t> level[3];  // [k]: of 2^k rows from each; by row * words + word
};
struct BandSets {
  Band rows, cols;
};
// A member of the many and one of the fewer whose bounds meet it.
struct BandMeet {
  int q, j;
};
// A member of the many and a word of the fewer it may meet.
struct BandHit {
  int q;
  uint32_t word;
  uint64_t bits;
};

struct PhysicsState {
  uint64_t meets[kMaxTags] = {};
  // The step's shapes and their bounds, the first `count` of them (kept as
  // long as the most a step had: filling in place costs no size checks).
  std::vector<Shape> shapes;
  std::vector<Box> boxes;
  int count = 0;
  std::vector<Cells> cells;  // by shape, for the tags a grid is used with (the rest untouched)
  std::vector<int> cellsStep;  // by tag: the step its shapes' cells were last worked out in
  std::vector<std::vector<int>> byTag;
  // By tag: the shapes of the handfuls (kFewShapes or fewer) of the tags that
  // meet it, gathered so that its shapes are walked once for all of them.
  std::vector<std::vector<int>> fewOf;
  Grid grid;
  BandSets bands;
  std::vector<BandHit> hits;  // kept as long as the most a step had
  std::vector<BandMeet> meet;  // the same
  std::vector<Pair> current, next, sorted, ends, begins;
  std::vector<uint32_t> counts;  // scratch of the pair sort
  // By slot: the generation and step an object was last switched off in. One
  // switched off during a step hears no more of it, even when it is back on;
  // its pairs go at the next step.
  struct Off { uint32_t gen = 0; int step = -1; };
  std::vector<Off> off;
  bool forgotten = false;  // someone was switched off since the last step
  int step = 0;
};

PhysicsState& P() {
  static PhysicsState* p = new PhysicsState();
  return *p;
}

constexpr float kInvCell = 1.0f / kCell;
// Truncation is floor here: values below the grid are clamped first. Far
// outside it (or NaN) a shape falls in an edge cell. As TruncClamped, without
// its branches: a NaN fails `lo < v` and so reads as lo. (With SSE2 the four
// sides of a box are worked out at once, the same way: see NeedCells.)
#if !defined(__SSE2__)
inline int16_t CellOf(float v, float hi) {
  v = 0.0f < v ? v : 0.0f;
  v = v < hi ? v : hi;
  return static_cast<int16_t>(v);
}
int16_t CellX(float x) { return CellOf((x - kGridMinX) * kInvCell, kGridW - 1); }
int16_t CellY(float y) { return CellOf((y - kGridMinY) * kInvCell, kGridH - 1); }
#endif

// Where an object under a parent is, its scale and its angle, in the world.
// Kept out of the gathering loop, as are the other seldom ways below: nothing
// the loop works out has to be kept aside around their calls.
struct Placed {
  Vec3 p;
  Vec2 sc;
  float ang;
};
[[gnu::noinline]] Placed PlacedUnder(const GameObject* o) { return {o->position(), o->lossyScale(), o->angle()}; }

// A collider's offset from its object, scaled and turned with it.
[[gnu::noinline]] Vec2 OffsetOf(const Collider& c, Vec2 sc, float ang) {
  return RotateDeg({c.offset.x * sc.x, c.offset.y * sc.y}, ang);
}

// The i-th shape of the step, and its bounds.
void AddShape(PhysicsState& ps, GameObject* o, Collider* c, int i) {
  Vec3 p;
  Vec2 sc;
  float ang;
  if (World::ParentRef(o).gen == 0) [[likely]] {  // a root: its own transform is its world one
    p = o->localPosition;
    sc = {o->localScale.x, o->localScale.y};
    ang = o->localAngle;
  } else {
    const Placed w = PlacedUnder(o);
    p = w.p;
    sc = w.sc;
    ang = w.ang;
  }
  Shape s;
  Box b;
  s.ref = o->ref();
  Vec2 off{0, 0};
  if (c->offset.x != 0 || c->offset.y != 0) [[unlikely]] off = OffsetOf(*c, sc, ang);
  s.c = {p.x + off.x, p.y + off.y};
  // Both shapes are worked out and the collider's own is picked: circles and
  // boxes come mixed, so a branch on which it is would often guess wrong. A
  // circle's bounds are its radius each way; a box's, its rotated extents.
  const bool circle = c->shape == Collider::Shape::Circle;
  const float r = c->radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
  s.u = ColliderAxes::For(*c, circle ? 0.0f : ang);  // (1, 0) at angle 0; a circle's turn is no matter
  const Vec2 v = Turned(s.u);
  s.h = {std::fabs(c->size.x * sc.x) * 0.5f, std::fabs(c->size.y * sc.y) * 0.5f};
  float ex = std::fabs(s.u.x) * s.h.x + std::fabs(v.x) * s.h.y;
  float ey = std::fabs(s.u.y) * s.h.x + std::fabs(v.y) * s.h.y;
  ex = circle ? r : ex;
  ey = circle ? r : ey;
  s.r = circle ? r : 0;
  s.circle = circle;
  b = {s.c.x - ex, s.c.y - ey, s.c.x + ex, s.c.y + ey};
  ps.shapes[i] = s;
  ps.boxes[i] = b;
  TagId tag = o->tag;
  if (static_cast<int>(ps.byTag.size()) <= tag) {
    ps.byTag.resize(tag + 1);
    ps.cellsStep.resize(tag + 1, -1);
  }
  ps.byTag[tag].push_back(i);
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

bool BoxCircle(const Shape& b, const Shape& c) {
  const Vec2 bv = Turned(b.u);
  Vec2 d = c.c - b.c;
  float lx = std::clamp(Dot(d, b.u), -b.h.x, b.h.x);
  float ly = std::clamp(Dot(d, bv), -b.h.y, b.h.y);
  Vec2 closest = b.c + b.u * lx + bv * ly;
  Vec2 e = c.c - closest;
  return Dot(e, e) <= c.r * c.r;
}

// Separating axes of two rotated boxes: their four edge normals.
bool BoxBox(const Shape& a, const Shape& b) {
  Vec2 d = b.c - a.c;
  const Vec2 av = Turned(a.u), bv = Turned(b.u);
  const Vec2 axes[4] = {a.u, av, b.u, bv};
  for (Vec2 ax : axes) {
    float ra = a.h.x * std::fabs(Dot(a.u, ax)) + a.h.y * std::fabs(Dot(av, ax));
    float rb = b.h.x * std::fabs(Dot(b.u, ax)) + b.h.y * std::fabs(Dot(bv, ax));
    if (!(std::fabs(Dot(d, ax)) <= ra + rb)) return false;  // NaN: apart
  }
  return true;
}

// Written so that a NaN anywhere reads as apart.
inline bool BoundsMeet(const Box& a, const Box& b) {
  return a.maxx >= b.minx && b.maxx >= a.minx && a.maxy >= b.miny && b.maxy >= a.miny;
}

bool Touch(const Shape& a, const Shape& b) {
  if (a.circle && b.circle) {
    Vec2 d = a.c - b.c;
    float r = a.r + b.r;
    return Dot(d, d) <= r * r;
  }
  if (a.circle) return BoxCircle(b, a);
  if (b.circle) return BoxCircle(a, b);
  return BoxBox(a, b);
}

// Bounds that meet are tested shape against shape; a touching pair is kept
// with its lower slot first.
void Found(PhysicsState& ps, int i, int j) {
  if (!Touch(ps.shapes[i], ps.shapes[j])) return;
  ObjRef a = ps.shapes[i].ref, b = ps.shapes[j].ref;
  if (b.index < a.index || (b.index == a.index && b.gen < a.gen)) std::swap(a, b);
  ps.next.push_back({a, b});
}

inline void Test(PhysicsState& ps, int i, int j) {
  if (BoundsMeet(ps.boxes[i], ps.boxes[j])) Found(ps, i, j);
}

// The cells of a tag's shapes, worked out the first time a grid needs them in
// a step: most tags only ever meet a handful (the ship, the borders).
void NeedCells(PhysicsState& ps, int tag) {
  if (ps.cellsStep[tag] == ps.step) return;
  ps.cellsStep[tag] = ps.step;
#if defined(__SSE2__)
  // The four sides at once, as CellX and CellY work them out: maxps and minps
  // pick the same side of a NaN as their comparisons.
  const __m128 lo = _mm_set_ps(kGridMinY, kGridMinX, kGridMinY, kGridMinX);
  const __m128 inv = _mm_set1_ps(kInvCell);
  const __m128 hi = _mm_set_ps(kGridH - 1, kGridW - 1, kGridH - 1, kGridW - 1);
  const __m128 zero = _mm_setzero_ps();
  for (int i : ps.byTag[tag]) {
    __m128 v = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&ps.boxes[i].minx), lo), inv);
    v = _mm_min_ps(_mm_max_ps(v, zero), hi);
    const __m128i n = _mm_cvttps_epi32(v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&ps.cells[i]), _mm_packs_epi32(n, n));
  }
#else
  for (int i : ps.byTag[tag]) {
    const Box& b = ps.boxes[i];
    ps.cells[i] = {CellX(b.minx), CellY(b.miny), CellX(b.maxx), CellY(b.maxy)};
  }
#endif
}

// Counting sort of the group's shapes by the cells they cover.
void BuildGrid(PhysicsState& ps, const std::vector<int>& list) {
  Grid& g = ps.grid;
  g.y0 = kGridH;
  g.y1 = -1;
  for (int i : list) {
    g.y0 = std::min<int>(g.y0, ps.cells[i].y0);
    g.y1 = std::max<int>(g.y1, ps.cells[i].y1);
  }
  const int n = (g.y1 - g.y0 + 1) * kGridW;
  const int base = g.y0 * kGridW;  // cell y * kGridW + x is at y * kGridW + x - base
  g.cellStart.assign(n + 1, 0);
  for (int i : list) {
    const Cells& s = ps.cells[i];
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x) ++g.cellStart[y * kGridW + x - base + 1];
  }
  for (int k = 1; k <= n; ++k) g.cellStart[k] += g.cellStart[k - 1];
  g.items.resize(g.cellStart.back());
  for (int i : list) {
    const Cells& s = ps.cells[i];
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x) g.items[g.cellStart[y * kGridW + x - base]++] = i;
  }
  // Filling moved every start on by one cell: move them back.
  for (int k = n; k > 0; --k) g.cellStart[k] = g.cellStart[k - 1];
  g.cellStart[0] = 0;
}

// Sets of single rows (columns) cleared, for n of them. The unions' sets are
// all written by JoinBand but for the spare ones.
void ClearBand(Band& band, int n, size_t words) {
  const size_t used = static_cast<size_t>(n) * words, all = (n + kSpan) * words;
  band.level[0].assign(all, 0);
  for (int k = 1; k < 3; ++k) {
    band.level[k].resize(all);
    std::fill(band.level[k].begin() + static_cast<std::ptrdiff_t>(used), band.level[k].end(), 0);
  }
}

// Marks `bit` for the rows (or columns) lo to hi by two toggles, at lo and
// after hi: however many rows it covers, and members marked one after the
// other seldom write the same sets. ToggledBand makes the sets of them.
inline void MarkBand(uint64_t* sets, size_t words, int lo, int hi, uint64_t bit) {
  if (hi < lo) return;  // covers none
  sets[lo * words] ^= bit;
  sets[(hi + 1) * words] ^= bit;
}

// The sets of single rows (columns) from the toggles of the n of them: a
// row's set is every toggle up to it, xor'ed (each member has a bit of its
// own, toggled on at its first row and off after its last). After the last
// row every toggle came in pairs: the spare rows stay empty.
void ToggledBand(Band& band, int n, size_t words) {
  uint64_t* l = band.level[0].data();
  for (size_t w = 0; w < words; ++w) {
    uint64_t set = 0;
    for (int r = 0; r <= n; ++r) {
      set ^= l[r * words + w];
      l[r * words + w] = set;
    }
  }
}

// Works out the unions of 2 and of 4 from the marked single rows (columns).
void JoinBand(Band& band, int n, size_t words) {
  const size_t end = static_cast<size_t>(n) * words;
  for (int k = 1; k < 3; ++k) {
    const uint64_t* from = band.level[k - 1].data();
    uint64_t* to = band.level[k].data();
    const size_t step = (size_t{1} << (k - 1)) * words;
    for (size_t i = 0; i < end; ++i) to[i] = from[i] | from[i + step];
  }
}

// The union of the sets of rows (or columns) lo to hi, word `w`.
inline uint64_t BandUnion(const Band& band, size_t words, int lo, int hi, size_t w) {
  const int n = hi - lo + 1;
  if (n > kSpan) {
    uint64_t u = 0;
    for (int i = lo; i <= hi; ++i) u |= band.level[0][i * words + w];
    return u;
  }
  const int k = (n >= 2) + (n >= 4);  // the widest unions that fit: two of them cover the n
  const uint64_t* l = band.level[k].data();
  return l[lo * words + w] | l[(hi + 1 - (1 << k)) * words + w];
}

// The two sets, as at word 0, whose union is BandUnion's for every word of
// rows (columns) lo to hi; false for more than kSpan of them.
inline bool BandPair(const Band& band, size_t words, int lo, int hi, const uint64_t*& a, const uint64_t*& b) {
  const int n = hi - lo + 1;
  if (n > kSpan) return false;
  const int k = (n >= 2) + (n >= 4);
  const uint64_t* l = band.level[k].data();
  a = l + lo * words;
  b = l + (hi + 1 - (1 << k)) * words;
  return true;
}

// Every pair of the many and the fewer (in band sets) whose bounds meet.
void TestBands(PhysicsState& ps, const std::vector<int>& few, const std::vector<int>& many) {
  BandSets& g = ps.bands;
  const size_t words = (few.size() + 63) / 64;
  ClearBand(g.rows, kGridH, words);
  ClearBand(g.cols, kGridW, words);
  for (size_t k = 0; k < few.size(); ++k) {
    const Cells& c = ps.cells[few[k]];
    const uint64_t bit = uint64_t{1} << (k & 63);
    MarkBand(g.rows.level[0].data() + (k >> 6), words, c.y0, c.y1, bit);
    MarkBand(g.cols.level[0].data() + (k >> 6), words, c.x0, c.x1, bit);
  }
  ToggledBand(g.rows, kGridH, words);
  ToggledBand(g.cols, kGridW, words);
  JoinBand(g.rows, kGridH, words);
  JoinBand(g.cols, kGridW, words);
  // Every one's sets first, and then only those that meet any of the fewer:
  // most meet none, mixed among those that do, so a branch on each would
  // often guess wrong. The pairs are tested in the same order either way.
  if (ps.hits.size() < many.size() * words) ps.hits.resize(many.size() * words);
  BandHit* hits = ps.hits.data();
  size_t n = 0;
  for (int qi : many) {
    const Cells q = ps.cells[qi];
    const uint64_t *ra, *rb, *ca, *cb;  // found once for all the words
    if (BandPair(g.rows, words, q.y0, q.y1, ra, rb) && BandPair(g.cols, words, q.x0, q.x1, ca, cb)) {
      for (size_t k = 0; k < words; ++k) {
        const uint64_t m = (ra[k] | rb[k]) & (ca[k] | cb[k]);
        hits[n] = {qi, static_cast<uint32_t>(k), m};
        n += m != 0;
      }
      continue;
    }
    for (size_t k = 0; k < words; ++k) {
      const uint64_t m = BandUnion(g.rows, words, q.y0, q.y1, k) & BandUnion(g.cols, words, q.x0, q.x1, k);
      hits[n] = {qi, static_cast<uint32_t>(k), m};
      n += m != 0;
    }
  }
  // The same for the candidates: about a third of them meet, unforeseeably,
  // so their bounds are all compared first and only those that meet are tested
  // shape against shape (in the same order).
  size_t c = 0;
  for (size_t h = 0; h < n; ++h) {
    if (ps.meet.size() < c + 64) ps.meet.resize(2 * (c + 64));
    BandMeet* meet = ps.meet.data();
    const int* f = few.data() + hits[h].word * 64;
    const int q = hits[h].q;
    const Box qb = ps.boxes[q];
    for (uint64_t m = hits[h].bits; m; m &= m - 1) {
      const int j = f[std::countr_zero(m)];
      const Box& b = ps.boxes[j];
      meet[c] = {q, j};
      c += (qb.maxx >= b.minx) & (b.maxx >= qb.minx) & (qb.maxy >= b.miny) & (b.maxy >= qb.miny);  // BoundsMeet
    }
  }
  for (size_t k = 0; k < c; ++k) Found(ps, ps.meet[k].q, ps.meet[k].j);
}

#if defined(__SSE2__)
// Up to this many pairs, SortPairs places each by counting those before it.
constexpr size_t kRankedPairs = 128;

// A handful of pairs in PairLess order, each put where the count of those
// before it says: a sort's comparisons would go either way unforeseeably, and
// guessing wrong costs more than comparing every pair with every other, four
// at a time. Their slots are below 0xFFFF, so both fit one 32-bit number,
// with its top bit flipped to compare signed as unsigned (the spare numbers
// past the end are above all of them).
void RankPairs(PhysicsState& ps) {
  auto& v = ps.next;
  const size_t n = v.size(), padded = (n + 3) & ~size_t{3};
  alignas(16) int32_t keys[kRankedPairs];
  for (size_t i = 0; i < n; ++i)
    keys[i] = static_cast<int32_t>((v[i].a.index << 16 | v[i].b.index) ^ 0x80000000u);
  for (size_t i = n; i < padded; ++i) keys[i] = INT32_MAX;
  ps.sorted.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const __m128i k = _mm_set1_epi32(keys[i]);
    __m128i before = _mm_setzero_si128();
    for (size_t j = 0; j < padded; j += 4)  // -1 in a lane for each smaller one
      before = _mm_sub_epi32(before, _mm_cmpgt_epi32(k, _mm_load_si128(reinterpret_cast<const __m128i*>(keys + j))));
    before = _mm_add_epi32(before, _mm_shuffle_epi32(before, _MM_SHUFFLE(1, 0, 3, 2)));
    before = _mm_add_epi32(before, _mm_shuffle_epi32(before, _MM_SHUFFLE(2, 3, 0, 1)));
    ps.sorted[_mm_cvtsi128_si32(before)] = v[i];
  }
  std::swap(v, ps.sorted);
}
#endif

// The step's pairs in PairLess order. Every object in them is alive, so no
// slot comes with two generations: two stable counting sorts, by the second
// slot and then by the first.
void SortPairs(PhysicsState& ps) {
  auto& v = ps.next;
  if (v.size() < 2) return;
  uint32_t top = 0;
  for (const Pair& p : v) top = std::max(top, p.b.index);  // b is the larger slot
  // Few pairs among many slots: counting would walk every slot twice for them.
  // The order is the same either way: no two pairs are alike.
  if (v.size() * 16 < top) {
#if defined(__SSE2__)
    if (v.size() <= kRankedPairs && top < 0xFFFF) return RankPairs(ps);
#endif
    // By slots alone, one number each: no slot comes with two generations.
    auto key = [](const Pair& p) { return uint64_t{p.a.index} << 32 | p.b.index; };
    std::sort(v.begin(), v.end(), [&key](const Pair& x, const Pair& y) { return key(x) < key(y); });
    return;
  }
  auto& count = ps.counts;
  ps.sorted.resize(v.size());
  auto pass = [&](auto key, std::vector<Pair>& from, std::vector<Pair>& to) {
    count.assign(top + 2, 0);
    for (const Pair& p : from) ++count[key(p) + 1];
    for (uint32_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
    for (const Pair& p : from) to[count[key(p)]++] = p;
  };
  pass([](const Pair& p) { return p.b.index; }, v, ps.sorted);
  pass([](const Pair& p) { return p.a.index; }, ps.sorted, v);
}

// Below this many shapes on one side, every pair is tested: cheaper than a
// grid of the other side (the ship against the bullets, the four borders).
constexpr size_t kFewShapes = 8;

// Every pair of a handful (nf of kFewShapes at most) against many. Most of the
// many meet none of the few, so the four sides are compared at once, not one
// branch at a time.
void TestFew(PhysicsState& ps, const int* few, size_t nf, const std::vector<int>& many) {
#if defined(__SSE2__)
  // A few's (maxx, maxy, -minx, -miny) >= a box's (minx, miny, -maxx, -maxy),
  // side by side, is BoundsMeet: negating is exact, and a NaN fails either way.
  const __m128 flip = _mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f);
  __m128 hi[kFewShapes];
  for (size_t i = 0; i < nf; ++i) {
    const Box& f = ps.boxes[few[i]];
    hi[i] = _mm_set_ps(-f.miny, -f.minx, f.maxy, f.maxx);
  }
  for (int j : many) {
    const Box& b = ps.boxes[j];
    const __m128 lo = _mm_xor_ps(_mm_loadu_ps(&b.minx), flip);  // (minx, miny, -maxx, -maxy)
    for (size_t i = 0; i < nf; ++i)
      if (_mm_movemask_ps(_mm_cmpge_ps(hi[i], lo)) == 0xF) Found(ps, few[i], j);
  }
#else
  Box fb[kFewShapes];
  for (size_t i = 0; i < nf; ++i) fb[i] = ps.boxes[few[i]];
  for (int j : many) {
    const Box b = ps.boxes[j];
    for (size_t i = 0; i < nf; ++i)
      if ((fb[i].maxx >= b.minx) & (b.maxx >= fb[i].minx) & (fb[i].maxy >= b.miny) & (b.maxy >= fb[i].miny))
        Found(ps, few[i], j);
  }
#endif
}

void FindPairs(PhysicsState& ps) {
  ps.next.clear();
  int ntags = static_cast<int>(ps.byTag.size());
  if (ps.fewOf.size() < ps.byTag.size()) ps.fewOf.resize(ps.byTag.size());
  for (int ta = 0; ta < ntags; ++ta) {
    if (!ps.meets[ta] || ps.byTag[ta].empty()) continue;
    for (int tb = ta; tb < ntags; ++tb) {
      if (!(ps.meets[ta] & (uint64_t{1} << tb))) continue;
      auto& A = ps.byTag[ta];
      auto& B = ps.byTag[tb];
      if (A.empty() || B.empty()) continue;
      if (ta == tb) {  // a tag that meets itself: every pair once
        for (size_t i = 0; i < A.size(); ++i)
          for (size_t j = i + 1; j < A.size(); ++j) Test(ps, A[i], A[j]);
        continue;
      }
      bool aFewer = A.size() <= B.size();
      const auto& few = aFewer ? A : B;
      const auto& many = aFewer ? B : A;
      if (few.size() <= kFewShapes) {
        auto& f = ps.fewOf[aFewer ? tb : ta];
        f.insert(f.end(), few.begin(), few.end());
        continue;
      }
      // The fewer in a grid, the many looked up in it. A pair sharing several
      // cells is tested in the first of them only: the one at the larger of
      // both shapes' first column and first row.
      NeedCells(ps, ta);
      NeedCells(ps, tb);
      if (few.size() <= kMaskWords * 64) {
        TestBands(ps, few, many);
        continue;
      }
      BuildGrid(ps, few);
      const Grid& g = ps.grid;
      for (int qi : many) {
        const Cells q = ps.cells[qi];
        const int y0 = std::max<int>(q.y0, g.y0), y1 = std::min<int>(q.y1, g.y1);
        for (int y = y0; y <= y1; ++y)
          for (int x = q.x0; x <= q.x1; ++x) {
            int cell = (y - g.y0) * kGridW + x;
            for (int k = g.cellStart[cell]; k < g.cellStart[cell + 1]; ++k) {
              int ci = g.items[k];
              const Cells& c = ps.cells[ci];
              if (std::max(q.x0, c.x0) != x || std::max(q.y0, c.y0) != y) continue;
              Test(ps, qi, ci);
            }
          }
      }
    }
  }
  for (int t = 0; t < ntags; ++t) {
    auto& f = ps.fewOf[t];
    for (size_t k = 0; k < f.size(); k += kFewShapes)
      TestFew(ps, f.data() + k, std::min(kFewShapes, f.size() - k), ps.byTag[t]);
    f.clear();
  }
  SortPairs(ps);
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
  ps.forgotten = false;
}

// The pairs go at the next step, all at once: objects are switched off by the
// hundred in a busy frame.
void PhysicsForget(const GameObject* o) {
  auto& ps = P();
  ObjRef r = o->ref();
  if (ps.off.size() <= r.index) ps.off.resize(r.index + 1);
  ps.off[r.index] = {r.gen, ps.step};
  ps.forgotten = true;
}

namespace {
// The pairs of objects switched off since the last step go. Such an object is
// one its slot's record names with the step before this one; one removed since
// (its slot perhaps taken again) reads as missing.
void DropForgotten(PhysicsState& ps) {
  if (!ps.forgotten) return;
  ps.forgotten = false;
  const int since = ps.step - 1;
  auto& slots = W().slots;
  auto gone = [&](ObjRef r) {
    if (!slots.Find(r.index, r.gen)) return true;
    if (r.index >= ps.off.size()) return false;  // never switched off
    const PhysicsState::Off& f = ps.off[r.index];
    return f.gen == r.gen && f.step == since;
  };
  std::erase_if(ps.current, [&](const Pair& p) { return gone(p.a) || gone(p.b); });
}
}  // namespace

void PhysicsStep(float dt) {
  auto& w = W();
  auto& ps = P();
  ++ps.step;
  DropForgotten(ps);

  // Integrate, then gather the shapes of active colliders by tag.
  ps.count = 0;
  ps.cells.resize(w.colliders.size());
  if (ps.shapes.size() < w.colliders.size()) {
    ps.shapes.resize(w.colliders.size());
    ps.boxes.resize(w.colliders.size());
  }
  for (auto& l : ps.byTag) l.clear();
  // The objects and their parts lie all over the heap: asking for them a few
  // objects ahead keeps the loops from waiting on memory.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < w.bodies.size(); ++i) {
    if (i + kAhead < w.bodies.size()) __builtin_prefetch(w.bodies[i + kAhead]);
    if (i + kAhead / 2 < w.bodies.size()) __builtin_prefetch(w.bodies[i + kAhead / 2]->body());
    GameObject* o = w.bodies[i];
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
  int n = 0;
  for (size_t i = 0; i < w.colliders.size(); ++i) {
    if (i + kAhead < w.colliders.size()) __builtin_prefetch(w.colliders[i + kAhead]);
    if (i + kAhead / 2 < w.colliders.size()) __builtin_prefetch(w.colliders[i + kAhead / 2]->collider());
    GameObject* o = w.colliders[i];
    if (!o->collider()->enabled || o->tag >= kMaxTags) continue;
    if (!ps.meets[o->tag] || !o->activeInHierarchy()) continue;
    AddShape(ps, o, o->collider(), n++);  // counted here: a list's stores could be the count's
  }
  ps.count = n;

  FindPairs(ps);

  // Begins (in next, not in current) and ends (in current, not in next).
  // Handlers may step physics again (tests do): the lists are this step's own.
  std::vector<Pair> ends = std::move(ps.ends), begins = std::move(ps.begins);
  ends.clear();
  begins.clear();
  for (size_t i = 0, j = 0; i < ps.current.size() || j < ps.next.size();) {
    if (j == ps.next.size() || (i < ps.current.size() && PairLess(ps.current[i], ps.next[j]))) {
      ends.push_back(ps.current[i++]);
    } else if (i == ps.current.size() || PairLess(ps.next[j], ps.current[i])) {
      begins.push_back(ps.next[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(ps.current, ps.next);

  for (const Pair& p : ends) DeliverPair(p, false);
  for (const Pair& p : begins) DeliverPair(p, true);
  ps.ends = std::move(ends);
  ps.begins = std::move(begins);
}

}  // namespace sv
