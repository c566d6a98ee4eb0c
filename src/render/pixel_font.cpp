/*
 * Maps codepoints to glyph pictures. FromSprites collects the sprites whose names carry a
 * codepoint in hex, and Find looks one up, falling back to other glyphs when it is absent.
 */
#include "render/pixel_font.h"

#include <algorithm>
#include <charconv>

#include "platform/log.h"

namespace sv::render {

void PixelFont::Add(uint32_t codepoint, FontGlyph glyph) {
  glyphs_[codepoint] = glyph;
  // Follows the tallest glyph added and does not shrink when a codepoint is replaced.
  cellHeight_ = std::max(cellHeight_, glyph.height);
}

std::optional<uint32_t> PixelFont::CodepointOfName(std::string_view name) {
  constexpr std::string_view kPrefix = "glyph_";
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return {};
  std::string_view hex = name.substr(kPrefix.size());
  uint32_t cp = 0;
  auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), cp, 16);
  // Parsing stops at the first character that is not a hex digit, so the end must be checked too:
  // glyph_41 gives 'A', glyph_41x nothing.
  if (ec != std::errc() || end != hex.data() + hex.size()) return {};
  return cp;
}

PixelFont PixelFont::FromSprites() {
  PixelFont font;
  for (SpriteId id = 0; id < Sprites::count(); ++id) {
    const SpriteImage* img = Sprites::Get(id);
    if (!img) continue;
    if (auto cp = CodepointOfName(img->name)) font.Add(*cp, {id, img->width, img->height});
  }
  // Without glyphs every label is blank; say so instead of showing nothing.
  if (font.empty()) Log::Line("Font: no glyph pictures (glyph_XX) among the sprites; no text will show");
  return font;
}

const FontGlyph* PixelFont::Exact(uint32_t cp) const {
  auto it = glyphs_.find(cp);
  return it == glyphs_.end() ? nullptr : &it->second;
}

const FontGlyph* PixelFont::Find(uint32_t cp) const {
  if (const FontGlyph* g = Exact(cp)) return g;
  if (cp >= 'a' && cp <= 'z')
    if (const FontGlyph* g = Exact(cp - 'a' + 'A')) return g;
  // The last resort is null when the font has no question mark either, so callers must check.
  return Exact('?');
}

int PixelFont::spaceWidth() const {
  if (const FontGlyph* g = Exact(' ')) return g->width;
  // At least 1, even for a font without glyphs.
  return std::max(1, cellHeight_ / 2);
}

}  // namespace sv::render
