// What the automatic player makes of a screen: kinds told by pictures through
// the shipped table, the size of what hurts, the panels' labels, and the
// advert card hiding what lies under it.
#include "autoplay/autoplay_fixture.h"
#include "autoplay/sight.h"

namespace svtest {
namespace {

using sv::autoplay::Kind;
using sv::autoplay::PictureKinds;
using sv::autoplay::Sight;

TEST(AutoplaySight, TellsEveryKindByItsPicture) {
  const auto& config = ShippedAutoplayConfig();
  struct Case {
    const char* picture;
    Kind kind;
    bool bomber, avoidAim, bombClears;
  };
  // The hit pictures must land on the same kind and flags as the plain ones, or an enemy would
  // change its nature for the frames in which it flashes.
  const Case cases[] = {
      {"enemy_l", Kind::Enemy, false, false, true},     {"enemy_s_hit", Kind::Enemy, false, false, true},
      {"enemy_q", Kind::Enemy, true, false, true},      {"enemy_q_hit", Kind::Enemy, true, false, true},
      {"enemy_p", Kind::Enemy, false, true, true},      {"boss_c", Kind::Boss, false, false, false},
      {"boss_j_hit", Kind::Boss, false, false, false},  {"station", Kind::Boss, false, false, false},
      {"bullet_enemy_a", Kind::Bullet, false, false, true}, {"bullet_boss_b", Kind::Bullet, false, false, true},
      {"beam_yellow", Kind::Beam, false, false, false}, {"beam_station", Kind::Beam, false, false, false},
      {"item_coin", Kind::Pickup, false, false, false}, {"item_power", Kind::Pickup, false, false, false},
  };
  for (const Case& c : cases) {
    FakeScreen screen;
    screen.Sprite(c.picture, {1, 2});
    PictureKinds kinds(config);
    Sight s = sv::autoplay::Look(screen.list(), kinds, config);
    // Stops the test here when nothing was seen, since the lines below index the first thing.
    ASSERT_EQ(s.things.size(), 1u) << c.picture;
    // A thing carries only the index of its table row; the bomber, avoidAim and bombClears flags
    // are read from that row.
    const auto& rule = config.pictures[static_cast<size_t>(s.things[0].rule)];
    EXPECT_EQ(s.things[0].kind, c.kind) << c.picture;
    EXPECT_EQ(rule.bomber, c.bomber) << c.picture;
    EXPECT_EQ(rule.avoidAim, c.avoidAim) << c.picture;
    EXPECT_EQ(rule.bombClears, c.bombClears) << c.picture;
    EXPECT_EQ(s.things[0].pos, sv::Vec2(1, 2)) << c.picture;
  }
}

TEST(AutoplaySight, TheShipAndWhatDoesNotMatterAreKeptApart) {
  const auto& config = ShippedAutoplayConfig();
  FakeScreen screen;
  // Seven sprites go in and none may come out as a thing: the ship has its own place in the
  // result, and the shield shows up only as a flag.
  screen.Sprite("bg_0", {0, 0})
      .Sprite("explosion_2", {1, 1})
      .Sprite("bullet_player", {0, -2})
      .Sprite("beam_blue", {0, 2})
      .Sprite("drone", {1, -3})
      .Sprite("ship_hit", {0.5f, -3}, 0, {1, 1}, 0.5f)
      .Sprite("shield", {0.5f, -3});
  PictureKinds kinds(config);
  Sight s = sv::autoplay::Look(screen.list(), kinds, config);
  EXPECT_TRUE(s.things.empty()) << "backdrop, explosions, our own shots, lasers and drones are no danger";
  ASSERT_TRUE(s.shipSeen);
  EXPECT_EQ(s.ship.pos, sv::Vec2(0.5f, -3));
  EXPECT_TRUE(s.shipFlash) << "the hit picture shows a bullet hit";
  EXPECT_FLOAT_EQ(s.ship.alpha, 0.5f);
  EXPECT_TRUE(s.shielded);

  // The same kinds object is used again, so the flash and the shield have to come from the list
  // being looked at and not linger from the one before.
  FakeScreen plain;
  plain.Sprite("ship", {0, 0});
  s = sv::autoplay::Look(plain.list(), kinds, config);
  EXPECT_FALSE(s.shipFlash);
  EXPECT_FALSE(s.shielded);
}

TEST(AutoplaySight, SeesOnlyWhatIsOnTheScreen) {
  const auto& config = ShippedAutoplayConfig();
  // The view is 6.75 wide and 12 high around the camera; ships wait beside it to come in.
  FakeScreen screen;
  // The right edge is at 3.375 and the top at 6. The enemy at 4.3 is 0.925 past the edge and
  // wholly out, while the one at 3.6 is 0.225 past it and still reaches in. Likewise the boss at
  // 8.5 is out and the one at 6.8 shows its lower part. The bullet's middle is only 0.4 below the
  // bottom edge, but it is too small to show.
  screen.Sprite("enemy_m", {4.3f, 2.2f})
      .Sprite("enemy_m", {3.6f, 2.2f})
      .Sprite("boss_c", {0, 8.5f})
      .Sprite("boss_c", {0, 6.8f})
      .Sprite("bullet_enemy_a", {0, -6.4f});
  PictureKinds kinds(config);
  Sight s = sv::autoplay::Look(screen.list(), kinds, config);
  ASSERT_EQ(s.things.size(), 2u) << "only what shows, even in part";
  // Things come out in the order they were drawn, which is what lets the two survivors be told
  // apart by index.
  EXPECT_EQ(s.things[0].pos, sv::Vec2(3.6f, 2.2f));
  EXPECT_EQ(s.things[1].pos, sv::Vec2(0, 6.8f));
}

TEST(AutoplaySight, WhatHurtsIsSizedByPictureScaleAndTable) {
  const auto& config = ShippedAutoplayConfig();
  FakeScreen screen;
  // The laser ship's beam is drawn stretched four times along its length.
  screen.Sprite("beam_yellow", {0, -4}, 30, {1, 4}).Sprite("ship", {0, 0});
  PictureKinds kinds(config);
  Sight s = sv::autoplay::Look(screen.list(), kinds, config);
  ASSERT_EQ(s.things.size(), 1u);
  const auto& rule = config.pictures[static_cast<size_t>(s.things[0].rule)];
  sv::Vec2 drawn = sv::Sprites::Get(sv::Sprites::Find("beam_yellow"))->worldSize();
  // Half sizes are measured along the picture's own axes, before turning: the stretch of 4 enters
  // y alone, and the 30 degrees are reported separately in angle.
  EXPECT_FLOAT_EQ(s.things[0].half.x, drawn.x * rule.hitbox.x * 0.5f);
  EXPECT_FLOAT_EQ(s.things[0].half.y, drawn.y * 4 * rule.hitbox.y * 0.5f);
  EXPECT_FLOAT_EQ(s.things[0].angle, 30);
  // A fixed number, unlike the beam's sizes above, which are worked out from the table: changing
  // the ship's hitbox in the shipped configuration fails here.
  EXPECT_FLOAT_EQ(s.ship.half.x, 0.25f) << "the ship hurts over half its picture's width";

  // A boss's beam: a core inside a wide faint glow of the same picture. Only the core hurts.
  FakeScreen glowing;
  // Both sprites share a middle and a height; they differ in width, 2.8 against 1.1, and in alpha,
  // 0.3 against 1. The one thing left must have the 1.1 width, or the ship would shy away from a
  // strip over twice as wide as the one that hurts.
  glowing.Sprite("beam_yellow", {1, 0}, 0, {2.8f, 2.6f}, 0.3f).Sprite("beam_yellow", {1, 0}, 0, {1.1f, 2.6f});
  s = sv::autoplay::Look(glowing.list(), kinds, config);
  ASSERT_EQ(s.things.size(), 1u);
  EXPECT_FLOAT_EQ(s.things[0].half.x, drawn.x * 1.1f * rule.hitbox.x * 0.5f);
  // Two beams side by side are both seen.
  glowing.Sprite("beam_yellow", {2, 0}, 0, {2.8f, 2.6f});
  // Three sprites now give two things: the glow is still dropped in favour of its core, while the
  // new beam, opaque and one unit to the side, counts by itself although its width overlaps the
  // core.
  EXPECT_EQ(sv::autoplay::Look(glowing.list(), kinds, config).things.size(), 2u);
}

TEST(AutoplaySight, CountsTheBombsTheHudShows) {
  const auto& config = ShippedAutoplayConfig();
  PictureKinds kinds(config);
  for (int shown = 0; shown <= 3; ++shown) {
    FakeScreen hud;
    // All three icons are in the list every time and only alpha tells them apart: with shown = 2
    // the alphas are 1, 1, 0 and the count must be 2, so counting entries would be wrong.
    for (int i = 0; i < 3; ++i) hud.Image("icon_bomb", {-237.f + 54 * i, 396}, {48, 48}, 0, i < shown ? 1.f : 0.f);
    EXPECT_EQ(sv::autoplay::Look(hud.list(), kinds, config).bombs, shown) << "spent bombs' icons are hidden";
  }
}

TEST(AutoplaySight, TheAdvertCardHidesThePanelUnderIt) {
  const auto& config = ShippedAutoplayConfig();
  FakeScreen screen;
  // The button and its caption are on layer 21 and the stage label on the default layer 0, so the
  // card added later has something to hide on both.
  screen.Image("button_continue", {0, -200}, {360, 72}, 21)
      .Text("CONTINUE", {0, -200}, {360, 48}, 21)
      .Text("STAGE 3", {144, 452}, {228, 24})
      .Text("FADING", {0, 0}, {100, 20}, 21, 0.2f);
  PictureKinds kinds(config);
  Sight s = sv::autoplay::Look(screen.list(), kinds, config);
  std::vector<std::string> labels;
  for (const auto& u : s.ui) labels.push_back(u.label);
  // An image is labelled with its picture's name and a text with its own words, in drawing order.
  EXPECT_EQ(labels, (std::vector<std::string>{"button_continue", "CONTINUE", "STAGE 3"}))
      << "a label too faint to read is not seen";
  EXPECT_FALSE(s.covered);

  // Added to the same screen, so the earlier entries are still in the list and have to be left out
  // because of the card on layer 1000. The close button and its caption, on 1002, lie above it and
  // stay.
  screen.Image("ad_card_bg", {0, 0}, {540, 960}, 1000)
      .Image("ad_close", {224, 424}, {72, 72}, 1002)
      .Text("CLOSE", {120, 368}, {280, 24}, 1002);
  s = sv::autoplay::Look(screen.list(), kinds, config);
  labels.clear();
  for (const auto& u : s.ui) labels.push_back(u.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"ad_card_bg", "ad_close", "CLOSE"}));
  EXPECT_TRUE(s.covered);
}

TEST(AutoplaySight, ABrokenTableIsRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* says;
  };
  // Each row pairs a faulty table with a fragment its error must contain, so a refusal for some
  // other reason does not pass. The misspelt "hitbx" has to be refused by name rather than
  // skipped, which would leave the hitbox unset unnoticed. In the last row only x is reversed, 3
  // against 1, while y is in order: one bad axis is enough.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"pictures": [{"kind": "dragon", "names": ["x"]}]})", "unknown kind \"dragon\""},
      {R"({"pictures": [{"kind": "enemy", "names": []}]})", "names no picture"},
      {R"({"pictures": [{"kind": "enemy", "names": ["x"], "hitbx": [1, 1]}]})", "unknown key \"hitbx\""},
      {R"({"pictures": [], "panels": [{"tap": {"text": "GO"}, "every": 0}]})", "every"},
      {R"({"pictures": [], "panels": [{"tap": {"text": "GO", "picture": "button"}}]})", "either a text or a picture"},
      {R"({"pictures": [], "play": {"maxSpeed": 0}})", "maxSpeed"},
      {R"({"pictures": [], "play": {"fieldMin": [3, 0], "fieldMax": [1, 1]}})", "fieldMin"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(sv::autoplay::ParseAutoplayConfig(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " -> " << error;
  }
  std::string error;
  // A file that cannot be opened is reported through the same error string, with its path, so a
  // wrong resource folder can be recognised from the message.
  EXPECT_FALSE(sv::autoplay::LoadAutoplayConfig("/nonexistent/autoplay.json", error));
  EXPECT_NE(error.find("/nonexistent/autoplay.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace svtest
