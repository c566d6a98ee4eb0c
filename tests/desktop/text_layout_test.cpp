// Laying out pixel-font texts: sizes, alignment, lines and missing glyphs.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/sprite.h"
#include "render/text_layout.h"

namespace sv::render {
namespace {

// A few glyphs with ids standing in for pictures: 'A' 5 px wide, 'B' 4,
// '?' 3, '.' 1x2 (shorter than the 8 px cell).
PixelFont SmallFont(bool withQuestionMark = true) {
  PixelFont f;
  f.Add('A', {10, 5, 8});
  f.Add('B', {11, 4, 8});
  f.Add('.', {12, 1, 2});
  if (withQuestionMark) f.Add('?', {13, 3, 8});
  return f;
}

std::vector<GlyphQuad> Layout(const PixelFont& f, std::string_view text, TextAlign align = TextAlign::Center,
                              Vec2 center = {0, 0}, Vec2 box = {100, 40}, float fontSize = 16) {
  std::vector<GlyphQuad> out;
  LayoutText(f, text, center, box, fontSize, align, out);
  return out;
}

TEST(TextLayout, GlyphsAreFontSizeTallAndOnePixelApart) {
  // fontSize 16 over an 8 px cell: a glyph pixel is 2 units.
  auto q = Layout(SmallFont(), "AB", TextAlign::Center, {50, 20});
  ASSERT_EQ(q.size(), 2u);
  const float width = (5 + 1 + 4) * 2;
  EXPECT_EQ(q[0].sprite, 10);
  EXPECT_FLOAT_EQ(q[0].min.x, 50 - width / 2);
  EXPECT_FLOAT_EQ(q[0].max.x, q[0].min.x + 10);
  EXPECT_FLOAT_EQ(q[1].min.x, q[0].max.x + 2);
  EXPECT_FLOAT_EQ(q[1].max.x, 50 + width / 2);
  for (const GlyphQuad& g : q) {
    EXPECT_FLOAT_EQ(g.min.y, 20 - 8);
    EXPECT_FLOAT_EQ(g.max.y, 20 + 8);
  }
}

TEST(TextLayout, AlignsEachLineInsideTheBox) {
  struct Case {
    TextAlign align;
    float firstLeft, secondLeft;  // "AB" is 20 units wide, "A" 10, box 100 wide at x 0
  } cases[] = {
      {TextAlign::Left, -50, -50},
      {TextAlign::Center, -10, -5},
      {TextAlign::Right, 30, 40},
  };
  for (const Case& c : cases) {
    auto q = Layout(SmallFont(), "AB\nA", c.align);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[0].min.x, c.firstLeft) << int(c.align);
    EXPECT_FLOAT_EQ(q[2].min.x, c.secondLeft) << int(c.align);
  }
}

TEST(TextLayout, LinesStackDownwardsTwoPixelsApartAndTheBlockIsCentred) {
  auto q = Layout(SmallFont(), "A\nA\nA", TextAlign::Center, {0, 100});
  ASSERT_EQ(q.size(), 3u);
  // Three 16-unit lines and two 4-unit gaps: 56 units, centred on y 100.
  EXPECT_FLOAT_EQ(q[0].max.y, 100 + 28);
  EXPECT_FLOAT_EQ(q[1].max.y, q[0].min.y - 4);
  EXPECT_FLOAT_EQ(q[2].min.y, 100 - 28);
}

TEST(TextLayout, ShortGlyphsStandOnTheLineBottom) {
  auto q = Layout(SmallFont(), "A.");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[1].min.y, q[0].min.y);
  EXPECT_FLOAT_EQ(q[1].max.y - q[1].min.y, 4);
}

TEST(TextLayout, MissingGlyphsFallBackToCapitalsThenQuestionMark) {
  auto q = Layout(SmallFont(), "aZ");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].sprite, 10) << "'a' drawn as 'A'";
  EXPECT_EQ(q[1].sprite, 13) << "'Z' drawn as '?'";
}

TEST(TextLayout, BlanksAndUndrawableCharactersTakeRoomButNoQuad) {
  // No space glyph: a blank is half the cell (4 px = 8 units).
  auto spaced = Layout(SmallFont(), "A B", TextAlign::Left, {0, 0}, {100, 40});
  ASSERT_EQ(spaced.size(), 2u);
  EXPECT_FLOAT_EQ(spaced[1].min.x - spaced[0].max.x, (1 + 4 + 1) * 2);
  // Without '?' an unknown character leaves a blank of the same width.
  auto unknown = Layout(SmallFont(false), "AZB", TextAlign::Left, {0, 0}, {100, 40});
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_FLOAT_EQ(unknown[1].min.x, spaced[1].min.x);
}

TEST(TextLayout, NothingToDrawGivesNoQuads) {
  EXPECT_TRUE(Layout(SmallFont(), "").empty());
  EXPECT_TRUE(Layout(PixelFont{}, "AB").empty());
  EXPECT_TRUE(Layout(SmallFont(), "AB", TextAlign::Center, {}, {100, 40}, 0).empty());
  EXPECT_EQ(Layout(SmallFont(), "\n\nA").size(), 1u);
}

TEST(PixelFont, GlyphNamesGiveTheirHexCode) {
  EXPECT_EQ(PixelFont::CodepointOfName("glyph_41"), 0x41u);
  EXPECT_EQ(PixelFont::CodepointOfName("glyph_2c"), 0x2cu);
  EXPECT_EQ(PixelFont::CodepointOfName("glyph_e9"), 0xe9u);
  for (const char* notGlyph : {"glyph_", "glyph_4g", "glyph_41x", "ship", "xglyph_41", "glyph_-1"})
    EXPECT_FALSE(PixelFont::CodepointOfName(notGlyph).has_value()) << notGlyph;
}

// A missing or empty font file leaves no glyph among the pictures: that is
// logged, because every label would silently stay blank.
TEST(PixelFont, AFontWithoutGlyphsIsLogged) {
  const std::string line = "Font: no glyph pictures (glyph_XX) among the sprites; no text will show";
  struct Case { std::vector<const char*> pictures; bool logged; };
  for (const Case& c : {Case{{}, true}, Case{{"ship", "glyphs_41", "glyph_"}, true}, Case{{"ship", "glyph_41"}, false}}) {
    Sprites::Clear();
    for (const char* name : c.pictures) Sprites::Add({name, 2, 2, 16, std::vector<uint32_t>(4, 0xffffffffu)});
    Log::ClearBuffer();
    PixelFont font = PixelFont::FromSprites();
    EXPECT_EQ(font.empty(), c.logged);
    EXPECT_EQ(Log::Count(line), c.logged ? 1 : 0) << c.pictures.size();
  }
  Sprites::Clear();
}

TEST(Utf8, DecodesCodePointsAndMarksBrokenBytes) {
  struct Case {
    const char* text;
    std::vector<uint32_t> want;
  } cases[] = {
      {"AZ", {'A', 'Z'}},
      {"\xc3\xa9t\xc3\xa9", {0xe9, 't', 0xe9}},
      {"\xe2\x98\x85", {0x2605}},
      {"\xf0\x9f\x9a\x80", {0x1f680}},
      {"\xc3", {0xfffd}},               // cut short
      {"\xff" "A", {0xfffd, 'A'}},      // not a lead byte
      {"\xc3" "A", {0xfffd, 'A'}},      // lead byte without its follower
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace sv::render
