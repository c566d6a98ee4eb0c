// Every picture packed onto a few RGBA texture pages at load, with the pixels
// round each picture extruded from its edges so sampling never picks up a
// neighbour, and one white pixel for plain rectangles.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "platform/sprite.h"

namespace sv::render {

struct AtlasRegion {
  int page = -1;                 // -1: not in the atlas
  int x = 0, y = 0, w = 0, h = 0;  // pixels on the page, top row first
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // (u0, v0) is the top-left corner
  float ppu = 16;                  // the picture's pixels per world unit
  bool opaque = false;             // every pixel fully opaque: drawn untinted, it needs no blending
  // The picture's pixels that are not wholly transparent lie in columns
  // trimX0 <= x < trimX1 and rows trimY0 <= y < trimY1 (top row 0): a sprite
  // is drawn over those alone, for the rest would change no pixel.
  int trimX0 = 0, trimY0 = 0, trimX1 = 0, trimY1 = 0;
  bool trimmed = false;  // that box is less than the whole picture
  // The box as fractions of the picture from its top left, and on the page.
  float trimLeft = 0, trimTop = 0, trimRight = 1, trimBottom = 1;
  float tu0 = 0, tv0 = 0, tu1 = 0, tv1 = 0;
  bool valid() const { return page >= 0; }
};

struct AtlasPage {
  int width = 0, height = 0;
  std::vector<uint32_t> rgba;  // width*height, rows top first, bytes R,G,B,A
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;  // one per input picture, same order
  AtlasRegion white;                 // samples to opaque white anywhere inside
  std::vector<std::string> problems; // pictures that could not be placed
};

constexpr int kAtlasPageSize = 2048;
constexpr int kAtlasPadding = 2;

// Pictures may be null (a gap in the ids); they get an invalid region.
Atlas BuildAtlas(std::span<const SpriteImage* const> images, int pageSize = kAtlasPageSize,
                 int padding = kAtlasPadding);

}  // namespace sv::render
