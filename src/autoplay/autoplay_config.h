// What the automatic player knows before it looks at the screen: which
// pictures are which kind of thing, which labels to tap on which panel, and
// how it plays (resources/autoplay.json). Nothing here is read from the game.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace sv::autoplay {

enum class Kind { Ignore, Ship, Shield, Enemy, Boss, Bullet, Beam, Pickup };

// One line of the picture table: the pictures it names (a trailing '*'
// matches every name that starts with what comes before it) and what a
// player has learned about such a thing.
struct PictureRule {
  Kind kind = Kind::Ignore;
  std::vector<std::string> names;
  Vec2 hitbox{1, 1};      // the part that hurts (or is collected), as a share of the picture
  bool round = false;     // hurts as a circle of the hitbox's width
  bool bombClears = false;  // the bomb removes it
  bool bomber = false;    // blows the ship up wherever it is once it gets this low: shoot it first
  bool avoidAim = false;  // never line up under it (its beam comes without warning)
  Vec2 column{0, 0};      // half width and length of the strip below it that its beam covers
  // Its beam's clock, as watched: it runs only below `beamBelow`, the beam
  // staying off `beamOff` seconds, then on. 0: nothing known of it.
  float beamBelow = 0, beamOff = 0;
  float aimOffset = 0;    // lined up this far to one side of its middle (off its beam's strip)
  Vec2 sway{-1e9f, 1e9f}; // the x it is never seen to move beyond (a boss's sway)
  float value = 0;        // how much a pick-up is worth going for
  bool Matches(std::string_view picture) const;
};

// Something on the screen to look for: a text (exact, or a prefix ending in
// '*') or a picture name.
struct UiMatch {
  std::string text, picture;
  bool Matches(bool isText, std::string_view label) const;
};

// A control to tap on a panel, when what it needs is shown.
struct PanelRule {
  std::string name;
  UiMatch tap;
  std::vector<UiMatch> when, unless;
  float wait = 0.5f;  // seconds the panel is looked at before the tap
  float hold = 0.1f;  // seconds the finger stays down
  int every = 1;      // taps only every n-th time the control is offered; the others fall through
  int tries = 0;      // taps before an offer that stays is given up (and falls through); 0: no end
};

// A number for each kind of danger.
struct PerDanger {
  float enemy = 0, boss = 0, beam = 0, bullet = 0, column = 0;
};

struct PlayTuning {
  float maxSpeed = 9;        // finger travel, world units per second
  float horizon = 0.8f;      // seconds looked ahead
  float step = 0.05f;        // seconds between looks along a path
  float decay = 0.35f;       // later danger counts less: 1 / (1 + t / decay)
  float exposure = 1;        // time spent in a danger, against its worst moment
  std::vector<float> radii{0.35f, 0.8f, 1.5f, 2.5f, 4.0f};
  int directions = 16;
  float shipRadius = 0.28f;
  PerDanger weights{100, 100, 120, 12, 30};  // what running into each costs
  PerDanger margins{0.3f, 0.35f, 0.3f, 0.12f, 0.1f};  // how close is too close, world units
  float homeY = -3.3f;
  float homeWeight = 1.5f;
  float alignWeight = 6;
  float alignCap = 3;
  float shotSpeed = 12.5f;
  float itemWeight = 4;
  float itemReach = 0.22f;  // a pick-up is taken this much beyond its edge (the ship's half width)
  float itemFarWeight = 1.5f;
  float wallX = 2.0f, wallWeight = 3;
  float stickWeight = 0.5f, moveWeight = 0.3f;
  float bomberLine = -3;     // the height at which a bomber goes off
  float bomberLead = 0.35f;  // seconds ahead a bomber's arrival is foreseen
  float bombDanger = 25;     // unavoidable danger that calls for the bomb
  float bombCooldown = 1.2f;
  int bombReserve = 1;       // bombs kept for bombers: below it a corner must be twice as bad
  float bombHold = 0.05f;
  float safeWindow = 3;      // seconds a new ship is half transparent and cannot be hurt
  float historySeconds = 0.1f;  // velocities are measured over this much time
  float trackGate = 0.5f;    // farthest a thing is believed to move between two looks
  float gripOffsetY = -0.15f;  // where the thumb rests, as a share of the view height from its centre
  float regripShift = 0.25f;   // the thumb goes back this share of the view height when it regrips
  float edgeMargin = 0.04f;    // the thumb keeps this share of the view height from every edge
  Vec2 fieldMin{-2.75f, -5.4f}, fieldMax{2.65f, 5.4f};  // where the ship can go
};

struct AutoplayConfig {
  std::vector<PictureRule> pictures;
  std::string bombButton;            // picture of the bomb button
  std::string bombIcon;              // picture of the HUD's bombs in stock, one each
  std::vector<std::string> covers;   // pictures that hide everything drawn below them
  std::vector<std::string> avoid;    // pictures of controls the thumb must not rest on
  std::string flashSuffix;           // a picture's hit flash is its name with this after it
  std::vector<PanelRule> panels;
  float minAlpha = 0.5f;             // fainter than this is not yet (or no longer) shown
  PlayTuning play;
};

// Reads the configuration; on failure returns nothing and says why in `error`.
std::optional<AutoplayConfig> ParseAutoplayConfig(std::string_view json, std::string& error);
std::optional<AutoplayConfig> LoadAutoplayConfig(const std::string& path, std::string& error);

}  // namespace sv::autoplay
