// Lays out a text of the pixel font inside its box: one line per '\n', each
// line aligned left, centred or right in the box, the block centred
// vertically. A glyph pixel is fontSize / cell height units, so a glyph is
// fontSize tall; glyphs are one pixel apart and lines two pixels apart.
#pragma once
#include <string_view>
#include <vector>
#include "platform/math.h"
#include "render/pixel_font.h"

namespace sv::render {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct GlyphQuad {
  SpriteId sprite;
  Vec2 min, max;  // the glyph's box in the text's own units (canvas or world)
};

constexpr int kGlyphSpacingPx = 1;
constexpr int kLineGapPx = 2;

// Appends one quad per visible glyph to `out`.
void LayoutText(const PixelFont& font, std::string_view utf8, Vec2 center, Vec2 boxSize,
                float fontSize, TextAlign align, std::vector<GlyphQuad>& out);

// Splits UTF-8 into code points; a broken sequence reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

}  // namespace sv::render
