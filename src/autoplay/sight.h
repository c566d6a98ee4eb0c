// What the automatic player sees in one frame: the things drawn in the world,
// told apart by their pictures, and the panels' texts and pictures on the
// canvas. It is built from the renderer's draw list and nothing else.
#pragma once
#include <string>
#include <vector>

#include "autoplay/autoplay_config.h"
#include "platform/world.h"

namespace sv::autoplay {

// A ship line's first picture is its normal look; any other is its hit flash.
struct Seen {
  Kind kind = Kind::Ignore;
  int rule = -1;     // the picture table's line that named it
  int look = -1;     // which picture, the same for its hit flash
  Vec2 pos;          // world units
  Vec2 half;         // half extents of the part that hurts, world units, before turning
  float angle = 0;   // degrees
  float alpha = 1;
};

struct SeenUI {
  bool isText = false;
  std::string label;  // the text, or the picture's name
  Vec2 center, size;  // canvas units
  float alpha = 1;
  int layer = 0;
  bool Contains(Vec2 canvas) const;
};

struct Sight {
  bool shipSeen = false;
  Seen ship;
  bool shipFlash = false;  // the ship shows its hit picture
  bool shielded = false;
  bool covered = false;      // something (the advert card) is drawn over the game
  int bombs = 0;             // bombs in stock, as the HUD shows them
  std::vector<Seen> things;  // everything else that matters, in draw order
  std::vector<SeenUI> ui;    // canvas elements shown now and not covered, in draw order
  Vec3 camera;
  float orthoSize = 6;
};

// Tells pictures apart by name through the configuration's table. The
// answers are kept per picture id, so each name is matched once.
class PictureKinds {
 public:
  explicit PictureKinds(const AutoplayConfig& config) : config_(config) {}
  // The table's line for a picture, or -1 when the picture is not in it.
  int RuleOf(SpriteId id);
  // A number for the picture's look: a picture and its hit flash (its name
  // with the flash suffix) share one.
  int LookOf(SpriteId id);

 private:
  const AutoplayConfig& config_;
  std::vector<int> byId_;  // -2: not looked up yet
  std::vector<int> lookById_;
  std::vector<std::string> looks_;
};

Sight Look(const DrawList& list, PictureKinds& kinds, const AutoplayConfig& config);

}  // namespace sv::autoplay
