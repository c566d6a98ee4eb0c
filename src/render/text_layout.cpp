/*
 * Decodes the text, cuts it into lines, then handles each line in two steps: its glyphs are placed
 * in whole font pixels from the line's start, and then scaled and shifted into the box. The line's
 * width must be known before centred or right-aligned glyphs can get their final place.
 */
#include "render/text_layout.h"

namespace sv::render {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {  // bad lead byte or cut short
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    // Keeps the lead byte's own bits. C3 A9 gives 0xC3 & 0x1f = 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xc0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (c & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      // Steps over the lead byte alone, so a good character right after it is still read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

namespace {

struct Placed {
  const FontGlyph* glyph;  // null: a blank
  int x;                   // pixels from the line's start
};

// Pixel positions of one line's glyphs; returns the line's width in pixels.
int LayoutLine(const PixelFont& font, const std::vector<uint32_t>& cps, size_t begin, size_t end,
               std::vector<Placed>& placed) {
  placed.clear();
  int x = 0;
  for (size_t i = begin; i < end; ++i) {
    uint32_t cp = cps[i];
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    const FontGlyph* g = cp == ' ' ? nullptr : font.Find(cp);
    int advance = g ? g->width : font.spaceWidth();
    // No gap before the first glyph: two glyphs 5 wide stand at 0 and 6, and the line is 11 wide.
    if (x > 0) x += kGlyphSpacingPx;
    placed.push_back({g, x});
    x += advance;
  }
  return x;
}

}  // namespace

void LayoutText(const PixelFont& font, std::string_view utf8, Vec2 center, Vec2 boxSize,
                float fontSize, TextAlign align, std::vector<GlyphQuad>& out) {
  if (font.empty() || font.cellHeight() <= 0 || fontSize <= 0 || utf8.empty()) return;
  const std::vector<uint32_t> cps = DecodeUtf8(utf8);
  const float px = fontSize / font.cellHeight();

  std::vector<size_t> lineStarts{0};
  for (size_t i = 0; i < cps.size(); ++i)
    if (cps[i] == '\n') lineStarts.push_back(i + 1);
  const int lines = static_cast<int>(lineStarts.size());
  const float pitch = (font.cellHeight() + kLineGapPx) * px;
  const float blockH = lines * font.cellHeight() * px + (lines - 1) * kLineGapPx * px;
  float lineTop = center.y + blockH * 0.5f;

  std::vector<Placed> placed;
  for (int l = 0; l < lines; ++l, lineTop -= pitch) {
    size_t begin = lineStarts[static_cast<size_t>(l)];
    // The next line's start less one is the '\n' itself, which stays out of the line.
    size_t end = l + 1 < lines ? lineStarts[static_cast<size_t>(l) + 1] - 1 : cps.size();
    float width = LayoutLine(font, cps, begin, end, placed) * px;
    float left = align == TextAlign::Left    ? center.x - boxSize.x * 0.5f
                 : align == TextAlign::Right ? center.x + boxSize.x * 0.5f - width
                                             : center.x - width * 0.5f;
    // Glyphs stand on the line's bottom, so shorter ones line up with tall ones.
    float bottom = lineTop - font.cellHeight() * px;
    for (const Placed& p : placed) {
      // A blank has already moved the glyphs after it, so it needs no quad.
      if (!p.glyph || p.glyph->sprite == kNoSprite) continue;
      Vec2 min{left + p.x * px, bottom};
      out.push_back({p.glyph->sprite, min,
                     {min.x + p.glyph->width * px, min.y + p.glyph->height * px}});
    }
  }
}

}  // namespace sv::render
