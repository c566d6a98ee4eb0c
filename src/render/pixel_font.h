// The pixel font: pictures named glyph_XX (XX the character code in lower-case
// hex), all one height, drawn from the atlas like any sprite.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include "platform/sprite.h"

namespace sv::render {

struct FontGlyph {
  SpriteId sprite = kNoSprite;
  int width = 0, height = 0;  // pixels
};

class PixelFont {
 public:
  void Add(uint32_t codepoint, FontGlyph glyph);
  // Every glyph_XX picture among sv::Sprites; logs when there is none.
  static PixelFont FromSprites();
  // "glyph_41" -> 0x41; anything else -> nothing.
  static std::optional<uint32_t> CodepointOfName(std::string_view name);

  // The glyph for a character: itself, else its upper-case letter, else '?';
  // null when none of those exists.
  const FontGlyph* Find(uint32_t codepoint) const;
  int cellHeight() const { return cellHeight_; }  // the tallest glyph, pixels
  int spaceWidth() const;                          // a blank's advance, pixels
  bool empty() const { return glyphs_.empty(); }

 private:
  const FontGlyph* Exact(uint32_t cp) const;
  std::unordered_map<uint32_t, FontGlyph> glyphs_;
  int cellHeight_ = 0;
};

}  // namespace sv::render
