// Reader of our pixel-art sprite files (resources/sprites/*.spr).
//
// A file holds palettes and pictures, as text:
//
//   # a comment
//   palette ships            # a named palette, used by pictures below
//   k 10141c                 # one character, one colour: RRGGBB or RRGGBBAA
//   w f4f4f4
//   end
//
//   sprite ship ppu=16 palette=ships   # ppu: pixels per world unit (default 16)
//   r e43b44                 # a picture may add or override colours
//   ....kk....               # rows of pixels, top row first, all the same length
//   ...kwwk...
//   end
//
// '.' is transparent unless a palette redefines it; a space never is a pixel.
// A line "C HEX" (one character, a blank, 6 or 8 hex digits) inside a
// sprite block is a colour; any other non-empty line is a row.
// Glyphs of the pixel font are pictures named glyph_XX (XX: the character's
// code in hex, e.g. glyph_41 for 'A', glyph_2c for ',').
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "platform/sprite.h"

namespace sv {

struct SpriteFileResult {
  std::vector<SpriteImage> images;
  std::vector<std::string> errors;  // "file:line: what" for each bad line
};

SpriteFileResult ParseSpriteFile(std::string_view text, std::string_view fileName);

}  // namespace sv
