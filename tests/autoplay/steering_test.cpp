// Where the automatic player sends the ship, in small worlds where dangers fly
// straight on and the ship goes where it was told: it is never hit by what it
// can see coming, lines up under enemies, collects pick-ups, keeps out from
// under laser ships, and asks for the bomb only when the bomb would help.
#include <cmath>
#include <string>
#include <vector>

#include "autoplay/autoplay_fixture.h"
#include "autoplay/steering.h"

namespace svtest {
namespace {

using sv::Vec2;
using sv::autoplay::Kind;
using sv::autoplay::Steering;
using sv::autoplay::Tracked;

constexpr float kFrame = 1.0f / 60.0f;

int RuleFor(const std::string& picture) {
  const auto& config = ShippedAutoplayConfig();
  for (size_t i = 0; i < config.pictures.size(); ++i)
    if (config.pictures[i].Matches(picture)) return static_cast<int>(i);
  ADD_FAILURE() << picture;
  return 0;
}

// A thing as the tracker would hand it over, sized as the sight would.
Tracked Thing(const std::string& picture, Vec2 pos, Vec2 vel, float angle = 0, Vec2 scale = {1, 1}) {
  const auto& config = ShippedAutoplayConfig();
  static int id = 1;
  Tracked t;
  t.id = id++;
  t.seen.rule = RuleFor(picture);
  const auto& rule = config.pictures[static_cast<size_t>(t.seen.rule)];
  t.seen.kind = rule.kind;
  t.seen.pos = pos;
  t.seen.angle = angle;
  Vec2 size = sv::Sprites::Get(sv::Sprites::Find(picture))->worldSize();
  t.seen.half = {size.x * scale.x * rule.hitbox.x * 0.5f, size.y * scale.y * rule.hitbox.y * 0.5f};
  t.vel = vel;
  return t;
}

float Distance(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// Flies the ship where the steering says, everything else straight on.
struct World {
  Vec2 ship{0, -3.3f};
  std::vector<Tracked> things;
  Steering steering{ShippedAutoplayConfig()};
  bool bombAsked = false;
  int aimId = 0;

  // Returns the closest the ship came to any danger's middle, per danger.
  std::vector<float> Run(float seconds) {
    std::vector<float> closest(things.size(), 1e9f);
    for (float t = 0; t < seconds; t += kFrame) {
      auto choice = steering.Choose({ship}, things, kFrame);
      bombAsked = bombAsked || choice.bomb;
      aimId = choice.aimId;
      ship += choice.velocity * kFrame;
      for (size_t i = 0; i < things.size(); ++i) {
        things[i].seen.pos += things[i].vel * kFrame;
        closest[i] = std::min(closest[i], Distance(ship, things[i].seen.pos));
      }
    }
    return closest;
  }
};

TEST(AutoplaySteering, IsNeverHitByWhatItSeesComing) {
  struct Case {
    const char* what;
    std::vector<Tracked> things;
    float clearance;  // the ship's middle keeps at least this far from each danger's middle
  };
  std::vector<Case> cases;
  cases.push_back({"one bullet straight at it", {Thing("bullet_enemy_a", {0, 1}, {0, -4})}, 0.45f});
  {
    Case fan{"a fan of five aimed bullets", {}, 0.45f};
    for (int i = -2; i <= 2; ++i) fan.things.push_back(Thing("bullet_boss_b", {0, 2}, Vec2{0.35f * i, -1}.Normalized() * 4));
    cases.push_back(fan);
  }
  cases.push_back({"a kamikaze diving at it", {Thing("enemy_o", {0.3f, 3}, {-0.6f, -7})}, 0.85f});
  {
    Case wall{"a boss's volley of six straight down", {}, 0.45f};
    for (float dx : {0.3f, 0.6f, 0.9f, -0.3f, -0.6f, -0.9f}) wall.things.push_back(Thing("bullet_boss_a", {dx, 2}, {0, -4}));
    cases.push_back(wall);
  }
  {
    Case ring{"a ring of thirty", {}, 0.45f};
    for (int i = 0; i < 30; ++i) {
      float a = 6.2831853f * i / 30;
      ring.things.push_back(Thing("bullet_boss_b", {0, 1.5f}, {2.5f * std::cos(a), 2.5f * std::sin(a)}));
    }
    cases.push_back(ring);
  }
  for (Case& c : cases) {
    World w;
    w.things = c.things;
    std::vector<float> closest = w.Run(3);
    for (size_t i = 0; i < closest.size(); ++i) EXPECT_GT(closest[i], c.clearance) << c.what << ", danger " << i;
    EXPECT_FALSE(w.bombAsked) << c.what << ": there was a way out without the bomb";
  }
}

TEST(AutoplaySteering, LinesUpUnderAnEnemyAndCollectsPickups) {
  World w;
  w.things = {Thing("enemy_m", {1.5f, 3}, {0, 0})};
  w.Run(1.5f);
  EXPECT_NEAR(w.ship.x, 1.5f, 0.2f) << "under the enemy, to shoot it";
  EXPECT_EQ(w.aimId, w.things[0].id);
  EXPECT_LT(w.ship.y, 0) << "from low in the field";

  // A boss is shot from beside its middle, where its beam would come down.
  World boss;
  boss.ship = {-2, -3.3f};
  boss.things = {Thing("boss_c", {0, 4.5f}, {0, 0})};
  boss.Run(2);
  EXPECT_GT(std::fabs(boss.ship.x), 0.5f) << "off the beam's strip";
  EXPECT_LT(std::fabs(boss.ship.x), 1.3f) << "still under the boss";

  World item;
  item.things = {Thing("item_power", {-1.5f, -1}, {0, -1})};
  std::vector<float> closest = item.Run(1.5f);
  EXPECT_LT(closest[0], 0.6f) << "went for the pick-up";

  // A bomber is lined up first, even when another enemy is nearer.
  World bomber;
  bomber.things = {Thing("enemy_l", {0.2f, 2}, {0, 0}), Thing("enemy_q", {-2, 4}, {0, -0.5f})};
  bomber.Run(1);
  EXPECT_EQ(bomber.aimId, bomber.things[1].id);
  EXPECT_LT(bomber.ship.x, -1.5f);
}

TEST(AutoplaySteering, KeepsOutFromUnderALaserShip) {
  World w;
  w.ship = {1, -3.3f};
  w.things = {Thing("enemy_p", {1, 3}, {0, 0})};
  w.Run(1.5f);
  EXPECT_NE(w.aimId, w.things[0].id) << "its beam comes without warning: never lined up under";
  EXPECT_GT(std::fabs(w.ship.x - 1), 0.8f) << "out of the strip its beam covers";
}

TEST(AutoplaySteering, KnowsALaserShipsBeamClock) {
  // A laser ship low enough for its beam to cycle, an enemy above it to shoot.
  Tracked laser = Thing("enemy_p", {1, 2}, {0, 0});
  Tracked target = Thing("enemy_m", {1, 4}, {0, 0});
  Tracked beam = Thing("beam_yellow", {1, 0}, {0, 0}, 0, {1, 4});
  beam.seen.pos.y = 2 - 0.6f - beam.seen.half.y;  // hanging from under the ship
  auto distanceFromStrip = [](const World& w) { return std::fabs(w.ship.x - 1); };

  World w;
  w.things = {laser, target, beam};
  w.Run(0.4f);
  EXPECT_GT(distanceFromStrip(w), 0.6f) << "out of the beam while it is on";
  // It has just gone off: it stays off a while, long enough to line up under the enemy behind it.
  w.things = {laser, target};
  w.ship = {1, -3.3f};
  w.Run(0.2f);
  EXPECT_LT(distanceFromStrip(w), 0.3f) << "under the enemy, the beam is not due yet";
  w.Run(1.0f);
  EXPECT_GT(distanceFromStrip(w), 0.6f) << "out of the strip before the beam comes back";

  // A laser ship whose beam has not been seen: its clock is unknown, the strip is feared at once.
  World fresh;
  fresh.things = {Thing("enemy_p", {1, 2}, {0, 0}), Thing("enemy_m", {1, 4}, {0, 0})};
  fresh.ship = {1, -3.3f};
  fresh.Run(0.5f);
  EXPECT_GT(distanceFromStrip(fresh), 0.6f);
}

TEST(AutoplaySteering, RemembersWhereABossesBeamCameFrom) {
  // A boss whose beam hangs from a mount right of its middle, down to the bottom.
  World w;
  w.ship = {2, -3.3f};
  Tracked boss = Thing("boss_d", {0, 4.5f}, {0, 0});
  boss.seen.look = 8;
  Tracked beam = Thing("beam_yellow", {1, 0}, {0, 0}, 0, {1.1f, 5.4f});
  beam.seen.pos.y = 4.5f - 1.0f - beam.seen.half.y;
  w.things = {boss, beam};
  w.Run(0.3f);
  EXPECT_GT(std::fabs(w.ship.x - 1), 0.5f) << "kept out of the beam while it is on";
  // The beam goes off; the ship is put right under its mount.
  w.things = {boss};
  w.ship = {1, -3.3f};
  w.Run(1.5f);
  EXPECT_GT(std::fabs(w.ship.x - 1), 0.5f) << "the strip under the mount is still feared";
  EXPECT_LT(std::fabs(w.ship.x), 1.4f) << "still under the boss, to shoot it";

  // Another boss (another picture) in the same place: nothing is remembered of it.
  Tracked stranger = Thing("boss_c", {0, 4.5f}, {0, 0});
  stranger.seen.look = 9;
  w.things = {stranger};
  w.ship = {1, -3.3f};
  w.Run(1.5f);
  EXPECT_NEAR(w.ship.x, 0.8f, 0.2f) << "lined up beside its middle, where it is shot best";
}

TEST(AutoplaySteering, AsksForTheBombOnlyWhenItHelps) {
  auto ring = [](const char* picture, float radius, float speed) {
    std::vector<Tracked> out;
    for (int i = 0; i < 24; ++i) {
      float a = 6.2831853f * i / 24;
      Vec2 dir{std::cos(a), std::sin(a)};
      out.push_back(Thing(picture, Vec2{0, -3.3f} + dir * radius, dir * -speed, 0, {1, 1}));
    }
    return out;
  };
  struct Case {
    const char* what;
    std::vector<Tracked> things;
    float safeFor;
    int bombs;
    bool bomb;
  };
  std::vector<Case> cases = {
      {"closed in by a ring of bullets", ring("bullet_boss_b", 1.2f, 3), 0, 3, true},
      {"closed in by enemy ships", ring("enemy_s", 1.4f, 3), 0, 3, true},
      {"the same ring while the ship still cannot be hurt", ring("bullet_boss_b", 1.2f, 3), 3, 3, false},
      {"a few bullets with the last bomb kept for bombers", ring("bullet_boss_b", 1.2f, 3), 0, 1, false},
      {"ships closing in, even with the last bomb", ring("enemy_s", 1.4f, 3), 0, 1, true},
      {"a bomber about to go off", {Thing("enemy_q", {2, -2.6f}, {0, -3})}, 0, 3, true},
      {"a bomber about to go off, with the last bomb", {Thing("enemy_q", {2, -2.6f}, {0, -3})}, 0, 1, true},
      {"a bomber still high up", {Thing("enemy_q", {2, 1}, {0, -3})}, 0, 3, false},
      {"nothing near", {Thing("enemy_l", {2, 4}, {0, -1})}, 0, 3, false},
  };
  // Beams that the bomb cannot clear: crossing at the ship.
  Case beams{"caught between beams the bomb leaves", {}, 0, 3, false};
  for (float deg : {0.f, 45.f, 90.f, 135.f}) beams.things.push_back(Thing("beam_yellow", {0, -3.3f}, {0, 0}, deg, {1, 4}));
  cases.push_back(beams);
  for (Case& c : cases) {
    Steering s(ShippedAutoplayConfig());
    Steering::ShipState ship{{0, -3.3f}, false, c.safeFor, 0, c.bombs};
    auto choice = s.Choose(ship, c.things, kFrame);
    EXPECT_EQ(choice.bomb, c.bomb) << c.what << " (danger " << choice.danger << ")";
    if (c.bomb) {
      s.Bombed();
      EXPECT_FALSE(s.Choose(ship, c.things, kFrame).bomb)
          << c.what << ": a second bomb right after the first is not asked for";
    }
  }
}

}  // namespace
}  // namespace svtest
