// Pictures by name and the component that draws one in the world.
//
// Sprite files (resources/sprites/*.spr) are text: a palette and rows of
// pixels per picture; see sprite_file.h for the format.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/object.h"

namespace sv {

using SpriteId = int;  // -1: no picture
constexpr SpriteId kNoSprite = -1;

struct SpriteImage {
  std::string name;
  int width = 0, height = 0;         // pixels
  float ppu = 16;                    // pixels per world unit
  std::vector<uint32_t> rgba;        // width*height, 0xAABBGGRR (bytes R,G,B,A)
  Vec2 worldSize() const { return {width / ppu, height / ppu}; }
};

namespace Sprites {
SpriteId Find(std::string_view name);  // logs once and yields kNoSprite when unknown
SpriteId Add(SpriteImage img);         // replaces a picture of the same name
const SpriteImage* Get(SpriteId id);
int count();
// Moves on whenever ids may name other pictures or a name comes to have one:
// what was looked up by name before may differ now.
int generation();
// Loads every .spr file of a folder; returns the number of pictures read.
int LoadFolder(const std::string& dir);
void Clear();
}  // namespace Sprites

class SpriteDrawer : public Component {
 public:
  SpriteId sprite = kNoSprite;
  Color color;
  int layer = 0;   // drawn back to front by layer, then order
  int order = 0;
  bool visible = true;
  // The drawn picture's size in world units, scale included.
  Vec2 bounds() const;
};

// Flips the object's sprite drawer through a list of pictures (explosions).
class SpriteAnimation : public Component {
 public:
  std::vector<SpriteId> frames;
  float fps = 12;
  bool loop = false;
  float time = 0;
  void Advance(float dt);
};

}  // namespace sv
