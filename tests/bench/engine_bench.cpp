// Engine and play-scene benchmarks (Google Benchmark), all in one run:
//   BM_BootGameScene         building the play scene with every pool filled
//   BM_WorstCaseFrame        one frame with every pooled object active and moving
//   BM_PhysicsStep_Ours      our physics step alone, on a scene
//   BM_PhysicsStep_Box2D     Box2D 2.4.1 stepping the same scene
//   BM_SameContacts          both engines on the same scene: the begin contacts
//                            of several steps compared pair by pair, then both
//                            timed back to back
//   BM_PhysicsStep_Box2DTree Box2D's collision module alone, as used for triggers
//                            (a b2DynamicTree per tag, b2TestOverlap), same scene
//   BM_SameContactsTree      ours and that, begins compared, then timed back to back
//   BM_HeadlessFirstMinute   frames per second over the play scene's first minute
//   BM_BusyField             frames per second with 500 pooled objects held in play
//   BM_RemoveObjects/N       removing 100 objects from a world of N active ones
//
// "synthetic" scenes are built straight through the engine API (templates,
// instantiation and the pair filter), "game" scenes are the real play scene
// with every pooled member made active. See tests/bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/world.h"
#include "platform/world_internal.h"
#include "player/player.h"
#include "pools/object_manager.h"
#include "support/harness.h"
#include "scenes/boot.h"

#ifdef STARVEIL_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr float kStep = sv::Time::kFixedStep;  // one physics step per Frame(kStep)
constexpr int kFlipEvery = 25;                  // steps between velocity reversals
constexpr int kWarmUpSteps = 2 * kFlipEvery;    // untimed: both engines reach their steady state

// ---- Deterministic numbers (the engine's generator is left to the game) ----

struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed) {}
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(Next() >> 11) * 0x1.0p-53);
  }
};

struct Area {
  float minX, maxX, minY, maxY;
};
// Where the physics scenes are spread: the play field and a margin that
// reaches into the four border boxes, so every kind of pair the filter allows
// occurs.
constexpr Area kPhysicsArea{-5.5f, 5.5f, -7.0f, 8.1f};
// Where the worst-case frame keeps its population: the play field itself
// (x -3..3, y -5..5), inside the border boxes that take leaving objects out.
constexpr Area kPlayField{-3, 3, -5, 5};

// ---- A fresh engine, as the test harness makes it ----

void FreshEngine(uint64_t seed) {
  svtest::ResetEngine(seed);
  svtest::LoadGameData();
}

// The tag pairs the play scene lets meet, from resources/scenes/game.json.
std::vector<std::pair<std::string, std::string>> ScenePairs() {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(std::string(STARVEIL_SOURCE_RESOURCES) + "/scenes/game.json");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("physics") && j["physics"].is_array())
    for (auto& p : j["physics"])
      if (p.is_array() && p.size() == 2 && p[0].is_string() && p[1].is_string())
        out.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
  return out;
}

// ---- Contact recording on our side ----

// Records the begin contacts our engine delivers. Each pair is delivered to
// both of its objects; it is kept once, by slot indices, smaller first.
std::set<std::pair<uint32_t, uint32_t>> gOurBegins;
long gOurBeginCount = 0;
bool gRecordPairs = false;

class ContactProbe : public sv::Behaviour {
 public:
  void OnTriggerEnter2D(sv::Collider& other) override {
    uint32_t a = gameObject().ref().index, b = other.gameObject().ref().index;
    if (a > b) return;  // the other object records it
    ++gOurBeginCount;
    if (gRecordPairs) gOurBegins.insert({a, b});
  }
};

// ---- The scenes ----

// Synthetic: built through the engine API. Game: the play scene with every
// pooled member active. GameIdle: the play scene just booted, every pooled
// member parked (inactive), as between waves.
enum class SceneKind { Synthetic, Game, GameIdle };

struct SceneInfo {
  bool ok = false;
  std::string error;
  int colliders = 0;  // active colliders whose tag meets some other tag
};

// Active objects that take part in contacts: a collider, enabled, with a tag
// the pair filter lets meet something.
std::vector<sv::GameObject*> ContactObjects(const std::set<std::string>& tags) {
  std::vector<sv::GameObject*> out;
  for (sv::GameObject* o : sv::Engine::AllObjects())
    if (o->activeInHierarchy() && o->collider() && o->collider()->enabled && tags.count(sv::TagName(o->tag)))
      out.push_back(o);
  return out;
}

std::set<std::string> FilterTags() {
  std::set<std::string> t;
  for (auto& [a, b] : ScenePairs()) {
    t.insert(a);
    t.insert(b);
  }
  return t;
}

// A velocity of `lo`..`hi` units a second in a random direction.
sv::Vec2 RandomVelocity(Rng& r, float lo, float hi) {
  float a = r.Uniform(0, 6.2831853f), s = r.Uniform(lo, hi);
  return {std::cos(a) * s, std::sin(a) * s};
}

// 1000 circles like the boss's small bullets, 200 player bullets, 100 enemy
// bullets, 60 enemy boxes, the 4 border boxes and the player's box, built
// from templates in an otherwise empty scene with the play scene's pairs.
SceneInfo BuildSynthetic(bool probes) {
  FreshEngine(1);
  sv::Components::Register<ContactProbe>("BenchContactProbe");
  sv::SceneManager::Register("BenchEmpty", [] {});
  sv::Engine::Boot("BenchEmpty");
  sv::Physics::ClearPairFilter();
  for (auto& [a, b] : ScenePairs()) sv::Physics::SetPairFilter(a, b);

  auto desc = [&](const char* tag, nlohmann::json collider, bool body) {
    nlohmann::json d = {{"name", std::string("Bench") + tag}, {"tag", tag}, {"collider", collider}};
    if (body) d["body"] = {{"mass", 1}};
    if (probes) d["components"] = {{"BenchContactProbe", nlohmann::json::object()}};
    return d;
  };
  struct Kind {
    std::string name;
    nlohmann::json d;
    int count;
    float speedLo, speedHi;
    bool rotate;
  };
  std::vector<Kind> kinds = {
      {"BenchBossBulletB", desc("EnemyBullet", {{"circle", 0.16}}, true), 1000, 1, 6, false},
      {"BenchPlayerBullet", desc("PlayerBullet", {{"box", {0.2, 0.45}}}, true), 200, 6, 12, true},
      {"BenchEnemyBulletA", desc("EnemyBullet", {{"circle", 0.16}}, true), 50, 2, 5, false},
      {"BenchEnemyBulletB", desc("EnemyBullet", {{"circle", 0.14}}, true), 50, 2, 5, false},
  };
  // Enemy boxes: the small ships' sizes, and a few of the bosses'.
  const float enemySizes[][2] = {{1.15f, 0.95f}, {0.9f, 0.75f}, {0.7f, 0.6f}, {0.6f, 0.7f},
                                 {0.8f, 0.8f},   {0.95f, 0.95f}, {1.05f, 0.9f}};
  for (int i = 0; i < 7; ++i)
    kinds.push_back({"BenchEnemy" + std::to_string(i),
                     desc("Enemy", {{"box", {enemySizes[i][0], enemySizes[i][1]}}}, true), 8, 0.5f, 3, true});
  kinds.push_back({"BenchBoss", desc("Enemy", {{"box", {3.1, 2.2}}}, true), 4, 0.3f, 1, true});

  Rng rng(20260101);
  for (auto& k : kinds) {
    sv::Templates::Add(k.name, k.d);
    sv::TemplateId t = sv::Templates::Find(k.name);
    for (int i = 0; i < k.count; ++i) {
      sv::Vec3 p{rng.Uniform(kPhysicsArea.minX, kPhysicsArea.maxX), rng.Uniform(kPhysicsArea.minY, kPhysicsArea.maxY), 0};
      sv::GameObject* o = sv::Instantiate(t, p);
      if (!o) return {false, "Instantiate failed for " + k.name};
      if (k.rotate) o->SetAngle(rng.Uniform(0, 360));
      o->body()->velocity = RandomVelocity(rng, k.speedLo, k.speedHi);
    }
  }
  // The four borders (static boxes) and the player, where the play scene has them.
  struct Fixed {
    const char* name;
    const char* tag;
    float w, h;
    sv::Vec3 pos;
    bool body;
  } fixed[] = {{"BenchBorderTop", "BorderBullet", 13, 1.2f, {0, 8.6f, 0}, false},
               {"BenchBorderBottom", "BorderBullet", 13, 1.2f, {0, -7.4f, 0}, false},
               {"BenchBorderLeft", "BorderBullet", 1.2f, 17.2f, {-6, 0.6f, 0}, false},
               {"BenchBorderRight", "BorderBullet", 1.2f, 17.2f, {6, 0.6f, 0}, false},
               {"BenchPlayer", "Player", 0.5f, 0.6f, {0, -3.5f, 0}, true}};
  for (auto& f : fixed) {
    sv::Templates::Add(f.name, desc(f.tag, {{"box", {f.w, f.h}}}, f.body));
    sv::GameObject* o = sv::Instantiate(sv::Templates::Find(f.name), f.pos);
    if (!o) return {false, std::string("Instantiate failed for ") + f.name};
    if (f.body) o->body()->velocity = {0.8f, 0.3f};
  }
  SceneInfo info;
  info.ok = true;
  info.colliders = static_cast<int>(ContactObjects(FilterTags()).size());
  return info;
}

ObjectManager* ScenePools() {
  sv::GameObject* o = sv::FindObject("ObjectManager");
  return o ? o->GetComponent<ObjectManager>() : nullptr;
}

// Boots the play scene as the game does (GlobalData first) with a memory store.
bool BootGameScene(uint64_t seed) {
  FreshEngine(seed);
  RegisterGame();
  BootGame("GameScene");
  return sv::SceneManager::activeScene() == "GameScene" && ScenePools() != nullptr;
}

// Where each pooled member lives in the benchmarks and how it moves.
struct Placement {
  sv::ObjRef ref;
  sv::Vec3 home;
  float angle;
  sv::Vec2 velocity;
};

int PoolSpeedClass(std::string_view kind) {
  if (kind.starts_with("Item")) return 0;
  if (kind.starts_with("Enemy") && !kind.starts_with("EnemyBullet")) return 1;
  return 2;  // bullets
}

// Every member of every pool: a home spread over the field, a random angle
// and a velocity by kind (items drift down, ships cruise, bullets fly).
std::vector<Placement> PlanPools(ObjectManager& pools, uint64_t seed, const Area& area) {
  Rng rng(seed);
  std::vector<Placement> plan;
  for (size_t k = 0; k < pools.kinds.size(); ++k) {
    int cls = PoolSpeedClass(pools.kinds[k].name);
    for (sv::ObjRef ref : pools.members(static_cast<int>(k))) {
      if (!ref.get()) continue;
      Placement p;
      p.ref = ref;
      p.home = {rng.Uniform(area.minX, area.maxX), rng.Uniform(area.minY, area.maxY), 0};
      p.angle = rng.Uniform(0, 360);
      p.velocity = cls == 0 ? sv::Vec2{0, -1.5f} : cls == 1 ? RandomVelocity(rng, 0.5f, 3) : RandomVelocity(rng, 1, 10);
      plan.push_back(p);
    }
  }
  return plan;
}

// Makes the member active (as the pool hands one out) and puts it in place.
void Place(const Placement& p) {
  sv::GameObject* o = p.ref.get();
  if (!o) return;
  if (!o->activeSelf()) o->SetActive(true);
  o->SetPosition(p.home);
  o->SetAngle(p.angle);
  if (o->body()) o->body()->velocity = p.velocity;
}

void DisableBehaviours() {
  for (sv::GameObject* o : sv::Engine::AllObjects())
    for (auto& c : o->components())
      if (auto* b = dynamic_cast<sv::Behaviour*>(c.get())) b->enabled = false;
}

// The play scene with all 2078 pooled members active and moving. With
// `physicsOnly` every game behaviour is switched off (only contact probes
// react), so the scene is the same one a physics engine alone would see.
SceneInfo BuildGameAllActive(bool physicsOnly, bool probes, const Area& area,
                             std::vector<Placement>* planOut = nullptr) {
  if (!BootGameScene(1)) return {false, "the play scene \"GameScene\" did not boot with its ObjectManager"};
  ObjectManager* pools = ScenePools();
  std::vector<Placement> plan = PlanPools(*pools, 77, area);
  for (auto& p : plan) Place(p);
  if (physicsOnly) {
    DisableBehaviours();
    // Children never move on their own here; each object moves with its root.
    for (sv::GameObject* o : sv::Engine::AllObjects())
      if (o->parent() && o->body()) o->body()->velocity = {0, 0};
  }
  if (probes)
    for (sv::GameObject* o : ContactObjects(FilterTags())) o->AddComponent<ContactProbe>();
  SceneInfo info;
  info.ok = true;
  info.colliders = static_cast<int>(ContactObjects(FilterTags()).size());
  if (planOut) *planOut = std::move(plan);
  return info;
}

SceneInfo BuildGameIdle(bool probes) {
  if (!BootGameScene(1)) return {false, "the play scene \"GameScene\" did not boot with its ObjectManager"};
  DisableBehaviours();
  if (probes)
    for (sv::GameObject* o : ContactObjects(FilterTags())) o->AddComponent<ContactProbe>();
  SceneInfo info;
  info.ok = true;
  info.colliders = static_cast<int>(ContactObjects(FilterTags()).size());
  return info;
}

std::vector<sv::ObjRef> gMovers;  // FlipVelocities' list, for the scene numbered gMoversScene
uint64_t gMoversScene = 0, gSceneSerial = 0;

SceneInfo BuildScene(SceneKind kind, bool probes) {
  ++gSceneSerial;  // FlipVelocities lists the new scene's moving roots
  switch (kind) {
    case SceneKind::Synthetic: return BuildSynthetic(probes);
    case SceneKind::Game: return BuildGameAllActive(true, probes, kPhysicsArea);
    case SceneKind::GameIdle: return BuildGameIdle(probes);
  }
  return {};
}

// Every moving root turns back: the population oscillates about its start.
// The roots are listed once per scene (the first call after a scene is
// built), so turning them costs what the other engine's turning costs: parked
// members never move and are not walked.
void FlipVelocities() {
  if (gMoversScene != gSceneSerial) {
    gMovers.clear();
    for (sv::GameObject* o : sv::Engine::AllObjects())
      if (o->body() && !o->parent() && o->activeInHierarchy()) gMovers.push_back(o->ref());
    gMoversScene = gSceneSerial;
  }
  for (sv::ObjRef r : gMovers)
    if (sv::GameObject* o = r.get()) o->body()->velocity = o->body()->velocity * -1.0f;
}

// ---- Box2D on the same scene ----

#ifdef STARVEIL_HAVE_BOX2D

// Begin contacts by the engine's slot indices, smaller first.
class Box2DListener : public b2ContactListener {
 public:
  std::set<std::pair<uint32_t, uint32_t>> begins;
  long beginCount = 0;
  bool record = false;
  void BeginContact(b2Contact* c) override {
    ++beginCount;
    if (!record) return;
    auto a = static_cast<uint32_t>(c->GetFixtureA()->GetUserData().pointer);
    auto b = static_cast<uint32_t>(c->GetFixtureB()->GetUserData().pointer);
    begins.insert({std::min(a, b), std::max(a, b)});
  }
};

// For scenes with more tags than Box2D's 16 category bits.
class TagPairFilter : public b2ContactFilter {
 public:
  std::vector<std::vector<bool>> meets;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    auto ta = a->GetFilterData().groupIndex, tb = b->GetFilterData().groupIndex;
    return meets[-ta][-tb];
  }
};

// A Box2D world holding the same shapes as the engine's active colliders:
// rotated boxes (sharp: polygon radius 0, as ours) and circles, all sensors,
// at the same positions and angles with the same velocities, dynamic when the
// object moves or has a body, static otherwise; only tag pairs that our pair
// filter lets meet can meet (category and mask bits per tag).
struct Box2DMirror {
  std::unique_ptr<b2World> world;
  Box2DListener listener;
  TagPairFilter tagFilter;
  std::vector<b2Body*> roots;  // bodies of moving root objects (for reversals)
  int bodies = 0;
  std::string error;

  bool Build() {
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetContinuousPhysics(false);  // sensors never take part in time of impact
    world->SetContactListener(&listener);
    auto pairs = ScenePairs();
    std::map<std::string, int> tagIndex;
    for (auto& [a, b] : pairs) {
      tagIndex.emplace(a, static_cast<int>(tagIndex.size()));
      tagIndex.emplace(b, static_cast<int>(tagIndex.size()));
    }
    int ntags = static_cast<int>(tagIndex.size());
    bool bits = ntags <= 16;
    std::vector<uint16_t> mask(ntags, 0);
    tagFilter.meets.assign(ntags + 1, std::vector<bool>(ntags + 1, false));
    for (auto& [a, b] : pairs) {
      int ia = tagIndex[a], ib = tagIndex[b];
      if (bits) {
        mask[ia] |= uint16_t(1u << ib);
        mask[ib] |= uint16_t(1u << ia);
      }
      tagFilter.meets[ia + 1][ib + 1] = tagFilter.meets[ib + 1][ia + 1] = true;
    }
    if (!bits) world->SetContactFilter(&tagFilter);

    std::set<std::string> tags;
    for (auto& [name, i] : tagIndex) tags.insert(name);
    for (sv::GameObject* o : ContactObjects(tags)) {
      const sv::Collider& c = *o->collider();
      sv::Vec3 p = o->position();
      sv::Vec2 sc = o->lossyScale();
      float ang = o->angle();
      // The object moves with its own body and those of its parents.
      sv::Vec2 v;
      bool hasBody = false;
      for (sv::GameObject* q = o; q; q = q->parent())
        if (q->body()) {
          hasBody = true;
          v += q->body()->velocity;
        }
      b2BodyDef bd;
      bd.type = hasBody ? b2_dynamicBody : b2_staticBody;
      bd.position.Set(p.x, p.y);
      bd.angle = ang * sv::kDegToRad;
      bd.linearVelocity.Set(v.x, v.y);
      b2Body* body = world->CreateBody(&bd);
      b2FixtureDef fd;
      fd.isSensor = true;
      fd.density = 1;
      fd.userData.pointer = o->ref().index;
      int ti = tagIndex[sv::TagName(o->tag)];
      if (bits) {
        fd.filter.categoryBits = uint16_t(1u << ti);
        fd.filter.maskBits = mask[ti];
      } else {
        fd.filter.groupIndex = static_cast<int16>(-(ti + 1));
      }
      b2Vec2 off(c.offset.x * sc.x, c.offset.y * sc.y);
      b2CircleShape circle;
      b2PolygonShape box;
      if (c.shape == sv::Collider::Shape::Circle) {
        circle.m_radius = c.radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
        circle.m_p = off;
        fd.shape = &circle;
      } else {
        box.SetAsBox(std::fabs(c.size.x * sc.x) * 0.5f, std::fabs(c.size.y * sc.y) * 0.5f, off, 0);
        box.m_radius = 0;  // sharp corners, like ours (Box2D's default skin is 0.01)
        fd.shape = &box;
      }
      body->CreateFixture(&fd);
      if (hasBody) {
        b2MassData md{1, b2Vec2(0, 0), 1};  // centre at the origin: positions stay bit-identical
        body->SetMassData(&md);
      }
      if (hasBody && !o->parent()) roots.push_back(body);
      ++bodies;
    }
    return true;
  }
  void Step(float dt) { world->Step(dt, 8, 3); }
  void Flip() {
    for (b2Body* b : roots) b->SetLinearVelocity(-b->GetLinearVelocity());
  }
};

// Box2D's collision module alone, as its users set it up for triggers: one
// b2DynamicTree per tag, every proxy moved with MoveProxy each step (its fat
// box re-inserted only when the shape leaves it), each allowed tag pair
// queried from the smaller side into the other side's tree with the shape's
// own box, candidates confirmed with b2TestOverlap on the shapes, and begins
// and ends found by comparing this step's sorted pair list with the last one.
// Positions are integrated in its own arrays, with the same velocities.
struct TreePeer {
  struct Body {
    int tag;
    int proxy;
    uint32_t slot;
    b2Transform xf;
    b2Vec2 v;
    b2AABB box;
    const b2Shape* shape;
    bool root;  // reverses with FlipVelocities (children move with theirs)
  };
  std::vector<Body> bodies;
  std::vector<std::unique_ptr<b2Shape>> shapes;
  std::vector<b2DynamicTree> trees;  // by tag
  std::vector<std::vector<int>> byTag;
  std::vector<std::pair<int, int>> tagPairs;
  std::vector<uint64_t> current, next, begins, ends;
  long beginCount = 0;

  static uint64_t Key(uint32_t a, uint32_t b) { return a < b ? uint64_t(a) << 32 | b : uint64_t(b) << 32 | a; }

  void Build() {
    auto pairs = ScenePairs();
    std::map<std::string, int> tagIndex;
    for (auto& [a, b] : pairs) {
      tagIndex.emplace(a, static_cast<int>(tagIndex.size()));
      tagIndex.emplace(b, static_cast<int>(tagIndex.size()));
    }
    for (auto& [a, b] : pairs) tagPairs.emplace_back(tagIndex[a], tagIndex[b]);
    trees.resize(tagIndex.size());
    byTag.resize(tagIndex.size());
    std::set<std::string> tags;
    for (auto& [name, i] : tagIndex) tags.insert(name);
    for (sv::GameObject* o : ContactObjects(tags)) {
      const sv::Collider& c = *o->collider();
      sv::Vec3 p = o->position();
      sv::Vec2 sc = o->lossyScale();
      Body b{};
      b.tag = tagIndex[sv::TagName(o->tag)];
      b.slot = o->ref().index;
      b.xf.Set(b2Vec2(p.x, p.y), o->angle() * sv::kDegToRad);
      for (sv::GameObject* q = o; q; q = q->parent())
        if (q->body()) b.v += b2Vec2(q->body()->velocity.x, q->body()->velocity.y);
      b.root = !o->parent() && o->body();
      b2Vec2 off(c.offset.x * sc.x, c.offset.y * sc.y);
      if (c.shape == sv::Collider::Shape::Circle) {
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_radius = c.radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
        circle->m_p = off;
        shapes.push_back(std::move(circle));
      } else {
        auto box = std::make_unique<b2PolygonShape>();
        box->SetAsBox(std::fabs(c.size.x * sc.x) * 0.5f, std::fabs(c.size.y * sc.y) * 0.5f, off, 0);
        box->m_radius = 0;  // sharp corners, like ours
        shapes.push_back(std::move(box));
      }
      b.shape = shapes.back().get();
      b.shape->ComputeAABB(&b.box, b.xf, 0);
      int index = static_cast<int>(bodies.size());
      b.proxy = trees[static_cast<size_t>(b.tag)].CreateProxy(b.box, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
      byTag[static_cast<size_t>(b.tag)].push_back(index);
      bodies.push_back(b);
    }
  }

  // One step: move, then find the touching pairs, then their begins and ends.
  void Step(float dt) {
    for (Body& b : bodies) {
      if (b.v.x == 0 && b.v.y == 0) continue;
      b2Vec2 d = dt * b.v;
      b.xf.p += d;
      b.shape->ComputeAABB(&b.box, b.xf, 0);
      trees[static_cast<size_t>(b.tag)].MoveProxy(b.proxy, b.box, d);
    }
    next.clear();
    for (auto [ta, tb] : tagPairs) {
      const auto& A = byTag[static_cast<size_t>(ta)];
      const auto& B = byTag[static_cast<size_t>(tb)];
      bool aFewer = A.size() <= B.size();
      const auto& few = aFewer ? A : B;
      const b2DynamicTree& other = trees[static_cast<size_t>(aFewer ? tb : ta)];
      for (int i : few) {
        struct Hit {
          TreePeer* peer;
          int i;
          bool same;
          bool QueryCallback(int32 proxy) {
            int j = static_cast<int>(reinterpret_cast<intptr_t>(tree->GetUserData(proxy)));
            if (same && j <= i) return true;  // a tag meeting itself: each pair once
            const Body& a = peer->bodies[static_cast<size_t>(i)];
            const Body& b = peer->bodies[static_cast<size_t>(j)];
            if (b2TestOverlap(a.shape, 0, b.shape, 0, a.xf, b.xf)) peer->next.push_back(Key(a.slot, b.slot));
            return true;
          }
          const b2DynamicTree* tree;
        } hit{this, i, ta == tb, &other};
        other.Query(&hit, bodies[static_cast<size_t>(i)].box);
      }
    }
    std::sort(next.begin(), next.end());
    begins.clear();
    ends.clear();
    std::set_difference(next.begin(), next.end(), current.begin(), current.end(), std::back_inserter(begins));
    std::set_difference(current.begin(), current.end(), next.begin(), next.end(), std::back_inserter(ends));
    beginCount += static_cast<long>(begins.size());
    std::swap(current, next);
  }
  void Flip() {
    for (Body& b : bodies)
      if (b.root) b.v = -b.v;
  }
};

#endif  // STARVEIL_HAVE_BOX2D

#ifdef STARVEIL_HAVE_BOX2D

// ---- Exact separation of two engine colliders (for explaining mismatches) ----

struct ExactShape {
  bool circle;
  double cx, cy, r, ux, uy, hx, hy;
};

ExactShape Exact(sv::GameObject* o) {
  const sv::Collider& c = *o->collider();
  sv::Vec3 p = o->position();
  sv::Vec2 sc = o->lossyScale();
  double ang = static_cast<double>(static_cast<float>(o->angle() * sv::kDegToRad));
  double ox = c.offset.x * sc.x, oy = c.offset.y * sc.y;
  ExactShape s{};
  s.ux = std::cos(ang);
  s.uy = std::sin(ang);
  s.cx = p.x + ox * s.ux - oy * s.uy;
  s.cy = p.y + ox * s.uy + oy * s.ux;
  s.circle = c.shape == sv::Collider::Shape::Circle;
  s.r = c.radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
  s.hx = std::fabs(c.size.x * sc.x) * 0.5;
  s.hy = std::fabs(c.size.y * sc.y) * 0.5;
  return s;
}

// Signed gap: negative when overlapping (box pairs: the largest separating
// projection, which has the right sign).
double Gap(const ExactShape& a, const ExactShape& b) {
  if (a.circle && b.circle) return std::hypot(a.cx - b.cx, a.cy - b.cy) - a.r - b.r;
  if (a.circle) return Gap(b, a);
  if (b.circle) {
    double dx = b.cx - a.cx, dy = b.cy - a.cy;
    double lx = dx * a.ux + dy * a.uy, ly = -dx * a.uy + dy * a.ux;
    double qx = std::clamp(lx, -a.hx, a.hx), qy = std::clamp(ly, -a.hy, a.hy);
    bool inside = lx == qx && ly == qy;
    double d = std::hypot(lx - qx, ly - qy);
    return inside ? -b.r : d - b.r;
  }
  double axes[4][2] = {{a.ux, a.uy}, {-a.uy, a.ux}, {b.ux, b.uy}, {-b.uy, b.ux}};
  double dx = b.cx - a.cx, dy = b.cy - a.cy, worst = -1e30;
  for (auto& ax : axes) {
    auto extent = [&](const ExactShape& s) {
      return s.hx * std::fabs(s.ux * ax[0] + s.uy * ax[1]) + s.hy * std::fabs(-s.uy * ax[0] + s.ux * ax[1]);
    };
    worst = std::max(worst, std::fabs(dx * ax[0] + dy * ax[1]) - extent(a) - extent(b));
  }
  return worst;
}

sv::GameObject* BySlot(uint32_t index) {
  auto& w = sv::W();
  return index < w.slots.size() ? w.slots[index].obj.get() : nullptr;
}

#endif  // STARVEIL_HAVE_BOX2D

// ---- 1. Building the play scene ----

void BM_BootGameScene(benchmark::State& state) {
  size_t objects = 0;
  int pooled = 0;
  for (auto _ : state) {
    FreshEngine(1);  // tears the previous scene down: not timed
    auto t0 = Clock::now();
    RegisterGame();
    BootGame("GameScene");
    auto t1 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    ObjectManager* pools = ScenePools();
    if (!pools || sv::SceneManager::activeScene() != "GameScene") {
      state.SkipWithError("the play scene \"GameScene\" did not boot with its ObjectManager");
      break;
    }
    objects = sv::Engine::objectCount();
    pooled = pools->pooledCount();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["pooled"] = pooled;
  sv::Engine::Reset();
}
BENCHMARK(BM_BootGameScene)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- 2. One frame with every pooled object active and moving ----

// Members the game switched off are made active again at their home, as a
// pool hands them out: part of the timed work. Returns how many.
long Revive(const std::vector<Placement>& plan, int& active) {
  long revived = 0;
  active = 0;
  for (const Placement& p : plan) {
    sv::GameObject* o = p.ref.get();
    if (!o) continue;
    if (o->activeSelf()) {
      ++active;
    } else {
      Place(p);
      ++revived;
    }
  }
  return revived;
}

// Members that left the area wrap back into it (the benchmark's own upkeep,
// not timed).
void Wrap(const std::vector<Placement>& plan, const Area& a) {
  const float w = a.maxX - a.minX, h = a.maxY - a.minY;
  for (const Placement& p : plan) {
    sv::GameObject* o = p.ref.get();
    if (!o || !o->activeSelf()) continue;
    sv::Vec3 q = o->position(), was = q;
    if (q.x < a.minX) q.x += w; else if (q.x > a.maxX) q.x -= w;
    if (q.y < a.minY) q.y += h; else if (q.y > a.maxY) q.y -= h;
    if (q.x != was.x || q.y != was.y) o->SetPosition(q);
  }
}

// Frames of Engine::Frame(0.02 s) (exactly one physics step each) over the
// play scene with every pooled member active, game logic on. Timed with each
// frame: making active again, at their home, the members the game switched
// off in it (as its pools would hand them out). Untimed: members that left the
// play field wrap back into it, and the ship's lives are topped up so the
// game never ends. A key player (a key held that steers nothing) has the
// menus looked through every frame.
void WorstCaseFrames(benchmark::State& state, bool keyPlayer) {
  std::vector<Placement> plan;
  SceneInfo info = BuildGameAllActive(false, false, kPlayField, &plan);
  if (!info.ok) {
    state.SkipWithError(info.error.c_str());
    return;
  }
  Player* player = nullptr;
  if (sv::GameObject* ship = sv::FindObject("Player")) player = ship->GetComponent<Player>();
  long revived = 0, frames = 0, contacts = 0, activeSum = 0;
  double scaledTime = 0, frameOnly = 0;  // a game that slowed or paused time would step physics less
  int minActive = 1 << 30;
  if (keyPlayer) sv::Input::ControlDown(sv::Control::Confirm);
  for (auto _ : state) {
    int active = 0;
    auto t0 = Clock::now();
    sv::Engine::Frame(kStep);
    auto t1 = Clock::now();
    revived += Revive(plan, active);
    auto t2 = Clock::now();
    state.SetIterationTime(Seconds(t0, t2));
    frameOnly += Seconds(t0, t1);
    ++frames;
    scaledTime += sv::Time::deltaTime();
    contacts += sv::Physics::contactCount();
    Wrap(plan, kPlayField);
    activeSum += active;
    minActive = std::min(minActive, active);
    if (player) player->life = std::max(player->life, 3);
    if (sv::SceneManager::activeScene() != "GameScene") {
      state.SkipWithError("the play scene ended during the benchmark");
      break;
    }
  }
  if (frames) {
    state.counters["pooled_active_at_frame_end"] = static_cast<double>(activeSum) / frames;
    state.counters["pooled_active_min"] = minActive;
    state.counters["contacts"] = static_cast<double>(contacts) / frames;
    state.counters["revived_per_frame"] = static_cast<double>(revived) / frames;
    state.counters["scaled_dt"] = scaledTime / frames;
    state.counters["frame_alone_us"] = frameOnly * 1e6 / frames;
  }
  state.counters["objects"] = static_cast<double>(sv::Engine::objectCount());
  sv::Engine::Reset();
}
void BM_WorstCaseFrame(benchmark::State& state) { WorstCaseFrames(state, false); }
void BM_WorstCaseFrameKeyPlayer(benchmark::State& state) { WorstCaseFrames(state, true); }
BENCHMARK(BM_WorstCaseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseFrameKeyPlayer)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- 3. Our physics step against Box2D on the same scene ----

void BM_PhysicsStep_Ours(benchmark::State& state, SceneKind kind) {
  SceneInfo info = BuildScene(kind, true);
  if (!info.ok) {
    state.SkipWithError(info.error.c_str());
    return;
  }
  gRecordPairs = false;
  long steps = 0;
  while (steps < kWarmUpSteps) {
    sv::PhysicsStep(kStep);
    if (++steps % kFlipEvery == 0) FlipVelocities();
  }
  for (auto _ : state) {
    sv::PhysicsStep(kStep);
    if (++steps % kFlipEvery == 0) FlipVelocities();
  }
  state.counters["colliders"] = info.colliders;
  sv::Engine::Reset();
}
BENCHMARK_CAPTURE(BM_PhysicsStep_Ours, synthetic, SceneKind::Synthetic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep_Ours, game, SceneKind::Game)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep_Ours, game_idle, SceneKind::GameIdle)->Unit(benchmark::kMicrosecond);

#ifdef STARVEIL_HAVE_BOX2D

void BM_PhysicsStep_Box2D(benchmark::State& state, SceneKind kind) {
  SceneInfo info = BuildScene(kind, false);
  if (!info.ok) {
    state.SkipWithError(info.error.c_str());
    return;
  }
  Box2DMirror m;
  m.Build();
  long steps = 0;
  while (steps < kWarmUpSteps) {
    m.Step(kStep);
    if (++steps % kFlipEvery == 0) m.Flip();
  }
  for (auto _ : state) {
    m.Step(kStep);
    if (++steps % kFlipEvery == 0) m.Flip();
  }
  state.counters["colliders"] = m.bodies;
  state.counters["box2d_pairs"] = m.world->GetContactCount();  // pairs whose fattened boxes overlap
  m.world.reset();
  sv::Engine::Reset();
}
BENCHMARK_CAPTURE(BM_PhysicsStep_Box2D, synthetic, SceneKind::Synthetic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep_Box2D, game, SceneKind::Game)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep_Box2D, game_idle, SceneKind::GameIdle)->Unit(benchmark::kMicrosecond);

// Both engines on the same scene, stepped with the same dt. Box2D reports in
// step n+1 the contacts of the positions reached in step n (it tests pairs
// before it moves the bodies), so its events are compared one step later.
// Then both are timed back to back on the same scene.
void BM_SameContacts(benchmark::State& state, SceneKind kind) {
  constexpr int kCompareSteps = 2 * kFlipEvery;
  constexpr int kTimedSteps = 300;
  for (auto _ : state) {
    SceneInfo info = BuildScene(kind, true);
    if (!info.ok) {
      state.SkipWithError(info.error.c_str());
      return;
    }
    Box2DMirror m;
    m.Build();
    gRecordPairs = true;
    m.listener.record = true;
    long ours = 0, theirs = 0, common = 0, onlyOurs = 0, onlyTheirs = 0, tangent = 0;
    std::set<std::pair<std::string, std::string>> tagPairsSeen;
    auto compare = [&](int step) {
      for (auto& [i, j] : gOurBegins) {
        sv::GameObject* x = BySlot(i);
        sv::GameObject* y = BySlot(j);
        if (!x || !y) continue;
        std::string a = sv::TagName(x->tag), b = sv::TagName(y->tag);
        tagPairsSeen.insert(a < b ? std::pair{a, b} : std::pair{b, a});
      }
      ours += static_cast<long>(gOurBegins.size());
      theirs += static_cast<long>(m.listener.begins.size());
      std::vector<std::pair<uint32_t, uint32_t>> a, b;
      std::set_difference(gOurBegins.begin(), gOurBegins.end(), m.listener.begins.begin(),
                          m.listener.begins.end(), std::back_inserter(a));
      std::set_difference(m.listener.begins.begin(), m.listener.begins.end(), gOurBegins.begin(),
                          gOurBegins.end(), std::back_inserter(b));
      common += static_cast<long>(gOurBegins.size() - a.size());
      auto explain = [&](const std::pair<uint32_t, uint32_t>& p, const char* who) {
        sv::GameObject* x = BySlot(p.first);
        sv::GameObject* y = BySlot(p.second);
        double gap = (x && y) ? Gap(Exact(x), Exact(y)) : 1e9;
        bool touching = std::fabs(gap) < 1e-4;
        if (touching) ++tangent;
        std::fprintf(stderr, "%s begin contact only %s, step %d: %s (%s) / %s (%s), exact gap %.3g%s\n",
                     touching ? "note:" : "MISMATCH:", who, step, x ? x->name.c_str() : "?",
                     x ? sv::TagName(x->tag).c_str() : "?", y ? y->name.c_str() : "?",
                     y ? sv::TagName(y->tag).c_str() : "?", gap,
                     touching ? " (shapes just touch: float rounding)" : "");
      };
      for (auto& p : a) explain(p, "in ours");
      for (auto& p : b) explain(p, "in Box2D");
      onlyOurs += static_cast<long>(a.size());
      onlyTheirs += static_cast<long>(b.size());
      gOurBegins.clear();
      m.listener.begins.clear();
    };
    // Step 0: both report the pairs touching where the scene starts.
    sv::PhysicsStep(0);
    m.Step(0);
    compare(0);
    m.Step(kStep);  // tests the start positions again (nothing new), then moves
    long lagged = static_cast<long>(m.listener.begins.size());
    m.listener.begins.clear();
    for (int s = 1; s <= kCompareSteps; ++s) {
      sv::PhysicsStep(kStep);
      if (s % kFlipEvery == 0) {  // turns both back at the same positions
        FlipVelocities();
        m.Flip();
      }
      m.Step(kStep);
      compare(s);
    }
    gRecordPairs = false;
    m.listener.record = false;
    long real = onlyOurs + onlyTheirs - tangent + lagged;
    state.counters["steps_compared"] = kCompareSteps + 1;
    state.counters["begins_ours"] = ours;
    state.counters["begins_box2d"] = theirs;
    state.counters["begins_common"] = common;
    state.counters["only_ours"] = onlyOurs;
    state.counters["only_box2d"] = onlyTheirs;
    state.counters["mismatch_not_tangent"] = real;
    state.counters["tag_pairs_seen"] = static_cast<double>(tagPairsSeen.size());
    state.counters["tag_pairs_allowed"] = static_cast<double>(ScenePairs().size());
    if (real > 0) {
      std::fprintf(stderr, "\n*** CONTACT MISMATCH: %ld begin contacts differ between our engine and Box2D ***\n\n",
                   real);
      state.SkipWithError("begin contacts differ from Box2D's (see the lines above)");
    }
    if (ours == 0) state.SkipWithError("no begin contacts at all: the scene does not test anything");

    // Timing, back to back, going on from where the comparison left both.
    auto t0 = Clock::now();
    for (int s = kCompareSteps + 1; s <= kCompareSteps + kTimedSteps; ++s) {
      sv::PhysicsStep(kStep);
      if (s % kFlipEvery == 0) FlipVelocities();
    }
    auto t1 = Clock::now();
    for (int s = kCompareSteps + 1; s <= kCompareSteps + kTimedSteps; ++s) {
      if (s % kFlipEvery == 0) m.Flip();
      m.Step(kStep);
    }
    auto t2 = Clock::now();
    double oursUs = Seconds(t0, t1) * 1e6 / kTimedSteps, theirsUs = Seconds(t1, t2) * 1e6 / kTimedSteps;
    state.counters["ours_us_per_step"] = oursUs;
    state.counters["box2d_us_per_step"] = theirsUs;
    state.counters["box2d_over_ours"] = theirsUs / oursUs;
    state.counters["colliders"] = info.colliders;
    m.world.reset();
    sv::Engine::Reset();
  }
}
// Box2D's collision module used for triggers (TreePeer), stepped alone.
void BM_PhysicsStep_Box2DTree(benchmark::State& state, SceneKind kind) {
  SceneInfo info = BuildScene(kind, false);
  if (!info.ok) {
    state.SkipWithError(info.error.c_str());
    return;
  }
  TreePeer peer;
  peer.Build();
  long steps = 0;
  while (steps < kWarmUpSteps) {
    peer.Step(kStep);
    if (++steps % kFlipEvery == 0) peer.Flip();
  }
  for (auto _ : state) {
    peer.Step(kStep);
    if (++steps % kFlipEvery == 0) peer.Flip();
  }
  state.counters["colliders"] = static_cast<double>(peer.bodies.size());
  state.counters["touching"] = static_cast<double>(peer.current.size());
  sv::Engine::Reset();
}
BENCHMARK_CAPTURE(BM_PhysicsStep_Box2DTree, synthetic, SceneKind::Synthetic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep_Box2DTree, game, SceneKind::Game)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep_Box2DTree, game_idle, SceneKind::GameIdle)->Unit(benchmark::kMicrosecond);

// Ours and TreePeer on the same scene: both integrate before they test, so
// the begins of each step are compared pair by pair in the same step; then
// 300 steps of each, back to back, timed.
void BM_SameContactsTree(benchmark::State& state, SceneKind kind) {
  constexpr int kCompareSteps = 2 * kFlipEvery;
  constexpr int kTimedSteps = 300;
  for (auto _ : state) {
    SceneInfo info = BuildScene(kind, true);
    if (!info.ok) {
      state.SkipWithError(info.error.c_str());
      return;
    }
    TreePeer peer;
    peer.Build();
    gRecordPairs = true;
    long ours = 0, theirs = 0, only = 0, tangent = 0;
    auto compare = [&](int step) {
      std::set<std::pair<uint32_t, uint32_t>> theirBegins;
      for (uint64_t k : peer.begins) theirBegins.insert({static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k)});
      ours += static_cast<long>(gOurBegins.size());
      theirs += static_cast<long>(theirBegins.size());
      std::vector<std::pair<uint32_t, uint32_t>> diff;
      std::set_symmetric_difference(gOurBegins.begin(), gOurBegins.end(), theirBegins.begin(), theirBegins.end(),
                                    std::back_inserter(diff));
      for (auto& p : diff) {
        sv::GameObject* x = BySlot(p.first);
        sv::GameObject* y = BySlot(p.second);
        double gap = (x && y) ? Gap(Exact(x), Exact(y)) : 1e9;
        bool touching = std::fabs(gap) < 1e-4;
        tangent += touching;
        std::fprintf(stderr, "%s begin contact only %s, step %d: %s / %s, exact gap %.3g\n",
                     touching ? "note:" : "MISMATCH:", gOurBegins.count(p) ? "in ours" : "in the Box2D tree", step,
                     x ? x->name.c_str() : "?", y ? y->name.c_str() : "?", gap);
      }
      only += static_cast<long>(diff.size());
      gOurBegins.clear();
    };
    sv::PhysicsStep(0);
    peer.Step(0);
    compare(0);
    for (int s = 1; s <= kCompareSteps; ++s) {
      sv::PhysicsStep(kStep);
      peer.Step(kStep);
      compare(s);
      if (s % kFlipEvery == 0) {
        FlipVelocities();
        peer.Flip();
      }
    }
    gRecordPairs = false;
    long real = only - tangent;
    state.counters["begins_ours"] = ours;
    state.counters["begins_tree"] = theirs;
    state.counters["mismatch_not_tangent"] = real;
    if (real > 0) {
      std::fprintf(stderr, "\n*** CONTACT MISMATCH: %ld begin contacts differ from the Box2D tree's ***\n\n", real);
      state.SkipWithError("begin contacts differ from the Box2D tree's (see the lines above)");
    }
    if (ours == 0) state.SkipWithError("no begin contacts at all: the scene does not test anything");

    auto t0 = Clock::now();
    for (int s = kCompareSteps + 1; s <= kCompareSteps + kTimedSteps; ++s) {
      sv::PhysicsStep(kStep);
      if (s % kFlipEvery == 0) FlipVelocities();
    }
    auto t1 = Clock::now();
    for (int s = kCompareSteps + 1; s <= kCompareSteps + kTimedSteps; ++s) {
      peer.Step(kStep);
      if (s % kFlipEvery == 0) peer.Flip();
    }
    auto t2 = Clock::now();
    double oursUs = Seconds(t0, t1) * 1e6 / kTimedSteps, theirsUs = Seconds(t1, t2) * 1e6 / kTimedSteps;
    state.counters["ours_us_per_step"] = oursUs;
    state.counters["tree_us_per_step"] = theirsUs;
    state.counters["tree_over_ours"] = theirsUs / oursUs;
    state.counters["colliders"] = info.colliders;
    sv::Engine::Reset();
  }
}
BENCHMARK_CAPTURE(BM_SameContactsTree, synthetic, SceneKind::Synthetic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SameContactsTree, game, SceneKind::Game)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_SameContacts, synthetic, SceneKind::Synthetic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SameContacts, game, SceneKind::Game)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif  // STARVEIL_HAVE_BOX2D

// ---- 4. Headless play: the play scene's first minute ----

// 3600 frames of Engine::Frame(1/60 s) from the scene's start, no input
// (the ship stays where it starts). Boot is not timed. items_per_second is
// frames per second.
void BM_HeadlessFirstMinute(benchmark::State& state) {
  constexpr int kFrames = 60 * 60;
  double worst = 0;
  for (auto _ : state) {
    if (!BootGameScene(1)) {
      state.SkipWithError("the play scene \"GameScene\" did not boot with its ObjectManager");
      return;
    }
    auto t0 = Clock::now();
    auto prev = t0;
    for (int f = 0; f < kFrames; ++f) {
      sv::Engine::Frame(1.0f / 60.0f);
      auto now = Clock::now();
      worst = std::max(worst, Seconds(prev, now));
      prev = now;
    }
    state.SetIterationTime(Seconds(t0, prev));
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["worst_frame_us"] = worst * 1e6;
  state.counters["scene_at_end"] = sv::SceneManager::activeScene() == "GameScene" ? 1 : 0;
  sv::Engine::Reset();
}
BENCHMARK(BM_HeadlessFirstMinute)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- 4b. Headless play with a busy field ----

// The play scene with 500 pooled members held active and moving over the
// play field as in play: the 90 small ships drifting down, the 70 pick-ups
// falling, 170 enemy bullets coming down and 170 of the ship's bullets flying
// up; game logic on (ships fire, bullets hit, ships blow up, pick-ups are
// collected), Engine::Frame(1/60 s) as headless play runs it. Timed with each
// frame: making active again, at their start, the members the game switched
// off in it. Untimed: wrapping members that left the field, topping up the
// ship's lives. items_per_second is frames per second.
void BM_BusyField(benchmark::State& state) {
  if (!BootGameScene(1)) {
    state.SkipWithError("the play scene \"GameScene\" did not boot with its ObjectManager");
    return;
  }
  ObjectManager* pools = ScenePools();
  const std::pair<const char*, int> held[] = {
      {"Enemy0", 10},        {"Enemy1", 10},        {"Enemy2", 20},       {"Enemy12", 20},       {"Enemy13", 10},
      {"Enemy14", 10},       {"Enemy15", 10},       {"ItemCoin", 20},     {"ItemBoom", 10},      {"ItemPower", 10},
      {"ItemBlueLaser", 10}, {"ItemRedLaser", 10},  {"ItemShield", 10},   {"EnemyBulletA", 85},  {"EnemyBulletB", 85},
      {"PlayerBulletA", 85}, {"PlayerBulletB", 85}};
  // As in play: ships drift down over the upper field, pick-ups fall, enemy
  // bullets come down from the ships, the ship's bullets fly up from below.
  Rng rng(78);
  std::vector<Placement> plan;
  for (auto [kind, count] : held) {
    std::string_view k(kind);
    for (sv::ObjRef ref : pools->members(pools->FindKind(kind))) {
      if (count-- <= 0) break;
      Placement p{ref, {rng.Uniform(-3, 3), 0, 0}, 0, {}};
      if (k.starts_with("PlayerBullet")) {
        p.home.y = rng.Uniform(-5, 0);
        p.velocity = {0, rng.Uniform(8, 12)};
      } else if (k.starts_with("EnemyBullet")) {
        p.home.y = rng.Uniform(0, 5);
        p.velocity = {rng.Uniform(-1, 1), -rng.Uniform(2, 5)};
      } else if (k.starts_with("Item")) {
        p.home.y = rng.Uniform(-5, 5);
        p.velocity = {0, -1.5f};
      } else {  // ships
        p.home.y = rng.Uniform(0, 5);
        p.angle = 180;
        p.velocity = {0, -rng.Uniform(0.5f, 1.5f)};
      }
      plan.push_back(p);
    }
  }
  for (auto& p : plan) Place(p);
  Player* player = nullptr;
  if (sv::GameObject* ship = sv::FindObject("Player")) player = ship->GetComponent<Player>();
  int active = 0;
  for (int f = 0; f < 60; ++f) {  // a second untimed: the field settles
    sv::Engine::Frame(1.0f / 60.0f);
    Revive(plan, active);
    Wrap(plan, kPlayField);
    if (player) player->life = std::max(player->life, 3);
  }
  long frames = 0, revived = 0, activeSum = 0, pooledSum = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    sv::Engine::Frame(1.0f / 60.0f);
    revived += Revive(plan, active);
    auto t1 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    ++frames;
    activeSum += active;
    Wrap(plan, kPlayField);
    if (player) player->life = std::max(player->life, 3);
    if ((frames & 63) == 0)  // everything the game has in play, held or not
      for (size_t k = 0; k < pools->kinds.size(); ++k)
        for (sv::ObjRef r : pools->members(static_cast<int>(k)))
          if (sv::GameObject* o = r.get(); o && o->activeSelf()) ++pooledSum;
    if (sv::SceneManager::activeScene() != "GameScene") {
      state.SkipWithError("the play scene ended during the benchmark");
      break;
    }
  }
  state.SetItemsProcessed(frames);
  if (frames) {
    state.counters["held"] = static_cast<double>(plan.size());
    state.counters["held_active_at_frame_end"] = static_cast<double>(activeSum) / frames;
    state.counters["pooled_active"] = static_cast<double>(pooledSum) / (frames / 64 ? frames / 64 : 1);
    state.counters["revived_per_frame"] = static_cast<double>(revived) / frames;
  }
  sv::Engine::Reset();
}
BENCHMARK(BM_BusyField)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- 5. Removing a few objects from a busy world ----

// Counts its frames, so each object has a frame handler in the active list.
class BenchTicker : public sv::Behaviour {
 public:
  int frames = 0;
  void Update() override { ++frames; }
};

// A world of N active objects (a behaviour and a frame animation each, like
// an explosion); timed: removing 100 more of the same kind at once. The cost
// should not grow with N.
void BM_RemoveObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kRemoved = 100;
  FreshEngine(1);
  sv::Components::Register<BenchTicker>("BenchTicker");
  sv::SceneManager::Register("BenchEmpty", [] {});
  sv::Engine::Boot("BenchEmpty");
  sv::Templates::Add("BenchTicking", nlohmann::json{{"name", "BenchTicking"},
                                                    {"frames", {{"names", nlohmann::json::array()}, {"fps", 12}}},
                                                    {"components", {{"BenchTicker", nlohmann::json::object()}}}});
  sv::TemplateId t = sv::Templates::Find("BenchTicking");
  for (int i = 0; i < n; ++i) sv::Instantiate(t, {0, 0, 0});
  sv::Engine::Frame(kStep);
  std::vector<sv::GameObject*> gone(kRemoved);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& o : gone) o = sv::Instantiate(t, {0, 0, 0});
    sv::Engine::Frame(kStep);  // they start and run a frame like the others
    state.ResumeTiming();
    for (sv::GameObject* o : gone) sv::World::RemoveNow(o);
  }
  state.counters["objects"] = static_cast<double>(sv::Engine::objectCount());
  state.counters["removed_per_iteration"] = kRemoved;
  sv::Engine::Reset();
}
BENCHMARK(BM_RemoveObjects)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
