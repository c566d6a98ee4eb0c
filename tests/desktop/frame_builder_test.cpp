// Turning a frame's draw list into batched quads: draw order, the number of
// draw calls, and where each quad lands in the drawable.
#include <gtest/gtest.h>

#include "render/frame_builder.h"
#include "render_fixtures.h"

namespace sv::render {
namespace {

using test::Rgba;
using test::Solid;

// Pictures 0..3 packed on one page: a ship, a bullet and the glyphs A and B.
struct Scene {
  std::vector<SpriteImage> images{Solid("ship", 16, 32, Rgba(255, 0, 0)), Solid("bullet", 4, 4, Rgba(0, 255, 0)),
                                  Solid("glyph_41", 5, 8, Rgba(255, 255, 255), 8),
                                  Solid("glyph_42", 4, 8, Rgba(255, 255, 255), 8)};
  Atlas atlas;
  PixelFont font;
  Scene() {
    std::vector<const SpriteImage*> ptrs;
    for (auto& i : images) ptrs.push_back(&i);
    atlas = BuildAtlas(ptrs, 256, 2);
    font.Add('A', {2, 5, 8});
    font.Add('B', {3, 4, 8});
  }
};

DrawSprite Sprite(SpriteId id, Vec2 pos, int layer = 0, int order = 0, float angle = 0, Vec2 scale = {1, 1},
                  Color color = {}) {
  return {id, Vec3{pos.x, pos.y, 0}, angle, scale, color, layer, order};
}

DrawUI Image(SpriteId id, Vec2 center, Vec2 size, float fill = 1, bool world = false, int layer = 0,
             Color color = {}) {
  return {DrawUI::Image, id, nullptr, center, size, color, fill, 0, 0, world, layer};
}

DrawUI Text(const std::string* text, Vec2 center, float fontSize, Color color = {}) {
  return {DrawUI::Text, kNoSprite, text, center, {400, 60}, color, 1, fontSize, 1, false, 0};
}

// A 540x960 drawable shows the canvas 1:1; orthoSize 8 makes 60 px a world unit.
constexpr PixelRect kView{0, 0, 540, 960};
DrawList List() {
  DrawList l;
  l.cameraPos = {0, 0, -10};
  l.orthoSize = 8;
  return l;
}

Vec2 Corner(const QuadBatch& b, int quad, int corner) {
  const Vertex& v = b.vertices()[static_cast<size_t>(quad * 4 + corner)];
  return {v.x, v.y};
}

TEST(FrameBuilder, WorldAndUiFromOnePageGoInOneDrawCall) {
  Scene s;
  DrawList l = List();
  for (int i = 0; i < 500; ++i) l.sprites.push_back(Sprite(i % 2, {i * 0.005f, 0}, 0, i));  // all in view
  std::string score = "AB A";
  l.ui.push_back(Image(1, {0, 400}, {200, 20}));
  l.ui.push_back(Image(kNoSprite, {0, -400}, {540, 40}));
  l.ui.push_back(Text(&score, {0, 300}, 32));
  QuadBatch b;
  FrameBuilder().Build(l, s.atlas, s.font, kView, b);

  ASSERT_EQ(b.calls().size(), 1u);
  EXPECT_EQ(b.calls()[0].quadCount, 500 + 2 + 3);
  EXPECT_EQ(b.quadCount(), 505);
}

TEST(FrameBuilder, ACallEndsOnlyWhereThePageChanges) {
  // Two pictures on two pages.
  Atlas atlas;
  atlas.regions.resize(2);
  for (int p = 0; p < 2; ++p) {
    atlas.regions[size_t(p)].page = p;
    atlas.regions[size_t(p)].w = atlas.regions[size_t(p)].h = 4;
  }
  PixelFont font;
  struct Case {
    std::vector<SpriteId> sprites;
    size_t calls;
  } cases[] = {
      {{0, 0, 0, 1, 1}, 2},
      {{0, 1, 0, 1}, 4},
      {{1, 1, 1, 1}, 1},
      {{}, 0},
  };
  for (const Case& c : cases) {
    DrawList l = List();
    for (size_t i = 0; i < c.sprites.size(); ++i) l.sprites.push_back(Sprite(c.sprites[i], {}, 0, int(i)));
    QuadBatch b;
    FrameBuilder().Build(l, atlas, font, kView, b);
    EXPECT_EQ(b.calls().size(), c.calls) << c.sprites.size() << " sprites";
    int total = 0;
    for (const DrawCall& d : b.calls()) total += d.quadCount;
    EXPECT_EQ(total, int(c.sprites.size()));
  }
}

// Opaque pictures drawn untinted before anything else go in calls of their
// own, drawn without blending or tint; from the first other quad on,
// everything is blended, opaque or not, so the order of drawing holds. Among
// those, quads whose tint is white but for its alpha go in calls drawn
// without one, a call for each alpha.
TEST(FrameBuilder, LeadingOpaqueQuadsGetCallsOfTheirOwn) {
  std::vector<SpriteImage> images{Solid("wall", 8, 8, Rgba(10, 20, 30)), Solid("glass", 8, 8, Rgba(10, 20, 30, 128))};
  images[0].rgba[0] = Rgba(0, 0, 0);  // opaque black is still opaque
  std::vector<const SpriteImage*> ptrs{&images[0], &images[1]};
  Atlas atlas = BuildAtlas(ptrs, 64, 2);
  ASSERT_TRUE(atlas.regions[0].opaque);
  ASSERT_FALSE(atlas.regions[1].opaque);
  PixelFont font;
  constexpr Color kHalf{1, 1, 1, 0.5f}, kPink{1, 0.5f, 0.5f, 1};
  struct Quad {
    SpriteId id;
    Color tint;
  };
  struct Call {
    bool opaque, untinted;
    int alpha, quads;
  };
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    std::vector<Call> calls;
  } cases[] = {
      {"opaque, then glass, then opaque again", {{0, {}}, {0, {}}, {1, {}}, {0, {}}},
       {{true, true, 255, 2}, {false, true, 255, 2}}},
      {"an opaque picture faded", {{0, kHalf}, {0, {}}}, {{false, true, 128, 1}, {false, true, 255, 1}}},
      {"an opaque picture tinted another colour", {{0, kPink}, {0, {}}}, {{false, false, 255, 1}, {false, true, 255, 1}}},
      {"glass first", {{1, {}}, {0, {}}}, {{false, true, 255, 2}}},
      {"glass faded between glass", {{1, {}}, {1, kHalf}, {1, kHalf}, {1, {}}},
       {{false, true, 255, 1}, {false, true, 128, 2}, {false, true, 255, 1}}},
      {"glass tinted between glass", {{1, {}}, {1, kPink}, {1, {}}},
       {{false, true, 255, 1}, {false, false, 255, 1}, {false, true, 255, 1}}},
      {"all opaque", {{0, {}}, {0, {}}}, {{true, true, 255, 2}}},
  };
  for (const Case& c : cases) {
    DrawList l = List();
    for (size_t i = 0; i < c.quads.size(); ++i)
      l.sprites.push_back(Sprite(c.quads[i].id, {}, 0, int(i), 0, {1, 1}, c.quads[i].tint));
    QuadBatch b;
    FrameBuilder builder;
    builder.Build(l, atlas, font, kView, b);
    ASSERT_EQ(b.calls().size(), c.calls.size()) << c.what;
    for (size_t i = 0; i < c.calls.size(); ++i) {
      EXPECT_EQ(b.calls()[i].opaque, c.calls[i].opaque) << c.what << ", call " << i;
      EXPECT_EQ(b.calls()[i].untinted, c.calls[i].untinted) << c.what << ", call " << i;
      EXPECT_EQ(b.calls()[i].alpha, c.calls[i].alpha) << c.what << ", call " << i;
      EXPECT_EQ(b.calls()[i].quadCount, c.calls[i].quads) << c.what << ", call " << i;
    }
    // Switched off, the same quads are all blended with their tint, in one call.
    builder.shortcuts = false;
    builder.Build(l, atlas, font, kView, b);
    ASSERT_EQ(b.calls().size(), 1u) << c.what;
    EXPECT_FALSE(b.calls()[0].opaque) << c.what;
    EXPECT_FALSE(b.calls()[0].untinted) << c.what;
  }
}

// A sprite covers only the part of its picture that is not wholly
// transparent, with the texels of that part where they were.
TEST(FrameBuilder, ASpriteCoversOnlyThePixelsOfItsPictureThatShow) {
  // 8 x 4 px, 1 px a unit (60 px here): visible columns 2..4, rows 1..2.
  SpriteImage img = Solid("dot", 8, 4, Rgba(0, 0, 0, 0), 1);
  for (int y = 1; y <= 2; ++y)
    for (int x = 2; x <= 4; ++x) img.rgba[size_t(y * 8 + x)] = Rgba(200, 100, 50, x == 2 ? 80 : 255);
  std::vector<const SpriteImage*> ptrs{&img};
  Atlas atlas = BuildAtlas(ptrs, 64, 2);
  const AtlasRegion& full = atlas.regions[0];
  PixelFont font;
  DrawList l = List();
  l.sprites.push_back(Sprite(0, {0, 0}));
  QuadBatch b;
  FrameBuilder builder;
  builder.Build(l, atlas, font, kView, b);
  ASSERT_EQ(b.quadCount(), 1);
  // The whole picture would reach from x 270-240 to 270+240 and y 480-120 to 480+120.
  EXPECT_FLOAT_EQ(Corner(b, 0, 0).x, 270 - 240 + 2 * 60);
  EXPECT_FLOAT_EQ(Corner(b, 0, 2).x, 270 - 240 + 5 * 60);
  EXPECT_FLOAT_EQ(Corner(b, 0, 2).y, 480 + 120 - 1 * 60);  // top: below the first row
  EXPECT_FLOAT_EQ(Corner(b, 0, 0).y, 480 + 120 - 3 * 60);
  const float du = (full.u1 - full.u0) / 8, dv = (full.v1 - full.v0) / 4;
  EXPECT_FLOAT_EQ(b.vertices()[0].u, full.u0 + 2 * du);
  EXPECT_FLOAT_EQ(b.vertices()[2].u, full.u0 + 5 * du);
  EXPECT_FLOAT_EQ(b.vertices()[2].v, full.v0 + 1 * dv);
  EXPECT_FLOAT_EQ(b.vertices()[0].v, full.v0 + 3 * dv);
  // Switched off, the whole picture.
  builder.shortcuts = false;
  builder.Build(l, atlas, font, kView, b);
  EXPECT_FLOAT_EQ(Corner(b, 0, 0).x, 270 - 240);
  EXPECT_FLOAT_EQ(Corner(b, 0, 2).y, 480 + 120);
}

// Quads wholly outside the view are left out; one that reaches in is kept.
TEST(FrameBuilder, LeavesOutQuadsWhollyOutsideTheView) {
  Scene s;  // the ship is 16 x 32 px: 1 x 2 units, 60 x 120 px here
  struct Case {
    Vec2 pos;
    bool drawn;
  } cases[] = {
      {{0, 0}, true},       {{-5.0f, 0}, false},  {{5.0f, 0}, false},  {{0, 9.1f}, false},
      {{0, -9.1f}, false},  {{-4.9f, 0}, true},   {{0, 8.9f}, true},   {{4.45f, -7.9f}, true},
  };
  for (const Case& c : cases) {
    DrawList l = List();
    l.sprites.push_back(Sprite(0, c.pos));
    QuadBatch b;
    FrameBuilder().Build(l, s.atlas, s.font, kView, b);
    EXPECT_EQ(b.quadCount(), c.drawn ? 1 : 0) << c.pos.x << ", " << c.pos.y;
  }
}

TEST(QuadBatch, SplitsACallThatOutgrowsSixteenBitIndices) {
  AtlasRegion r;
  r.page = 0;
  QuadBatch b;
  for (int i = 0; i < QuadBatch::kMaxQuadsPerCall + 10; ++i) b.Add({}, r, 0);
  ASSERT_EQ(b.calls().size(), 2u);
  EXPECT_EQ(b.calls()[0].quadCount, QuadBatch::kMaxQuadsPerCall);
  EXPECT_EQ(b.calls()[1].firstQuad, QuadBatch::kMaxQuadsPerCall);
  EXPECT_EQ(b.calls()[1].quadCount, 10);
}

TEST(FrameBuilder, SpriteQuadsFollowPositionScaleAndRotation) {
  Scene s;  // "ship": 16x32 px at 16 ppu = 1x2 world units
  struct Case {
    float angle;
    Vec2 scale;
    Vec2 bottomLeft, topRight;  // pixels; the view centre is (270, 480)
  } cases[] = {
      {0, {1, 1}, {270 + 60 - 30, 480 - 60}, {270 + 60 + 30, 480 + 60}},
      {0, {2, 0.5f}, {270 + 60 - 60, 480 - 30}, {270 + 60 + 60, 480 + 30}},
      // A quarter turn anticlockwise: the picture's bottom-left corner goes to the bottom right.
      {90, {1, 1}, {270 + 60 + 60, 480 - 30}, {270 + 60 - 60, 480 + 30}},
      // Mirrored: the left edge is drawn on the right.
      {0, {-1, 1}, {270 + 60 + 30, 480 - 60}, {270 + 60 - 30, 480 + 60}},
  };
  for (const Case& c : cases) {
    DrawList l = List();
    l.sprites.push_back(Sprite(0, {1, 0}, 0, 0, c.angle, c.scale));
    QuadBatch b;
    FrameBuilder().Build(l, s.atlas, s.font, kView, b);
    ASSERT_EQ(b.quadCount(), 1);
    Vec2 bl = Corner(b, 0, 0), tr = Corner(b, 0, 2);
    EXPECT_NEAR(bl.x, c.bottomLeft.x, 1e-3) << c.angle;
    EXPECT_NEAR(bl.y, c.bottomLeft.y, 1e-3) << c.angle;
    EXPECT_NEAR(tr.x, c.topRight.x, 1e-3) << c.angle;
    EXPECT_NEAR(tr.y, c.topRight.y, 1e-3) << c.angle;
    // The picture's top row (v0) stays with the top corners however it is turned.
    EXPECT_FLOAT_EQ(b.vertices()[2].v, s.atlas.regions[0].v0);
    EXPECT_FLOAT_EQ(b.vertices()[0].v, s.atlas.regions[0].v1);
  }
}

TEST(FrameBuilder, CameraMovesTheWorldButNotTheCanvas) {
  Scene s;
  DrawList l = List();
  l.cameraPos = {0, 2, -10};
  l.sprites.push_back(Sprite(1, {0, 2}));
  l.ui.push_back(Image(1, {0, 0}, {10, 10}));
  QuadBatch b;
  FrameBuilder().Build(l, s.atlas, s.font, kView, b);
  ASSERT_EQ(b.quadCount(), 2);
  EXPECT_NEAR((Corner(b, 0, 0).y + Corner(b, 0, 2).y) / 2, 480, 1e-3);
  EXPECT_NEAR((Corner(b, 1, 0).y + Corner(b, 1, 2).y) / 2, 480, 1e-3);
}

TEST(FrameBuilder, DrawsWorldByLayerThenOrderThenWorldUiThenCanvasUiByLayer) {
  Scene s;
  DrawList l = List();
  // Tints tell the quads apart in the output.
  auto tint = [](int n) { return Color{n / 255.0f, 0, 0, 1}; };
  l.sprites.push_back(Sprite(0, {}, 2, 0, 0, {1, 1}, tint(3)));
  l.sprites.push_back(Sprite(0, {}, 1, 5, 0, {1, 1}, tint(2)));
  l.sprites.push_back(Sprite(0, {}, 1, -1, 0, {1, 1}, tint(1)));
  l.ui.push_back(Image(1, {}, {5, 5}, 1, false, 1, tint(7)));
  l.ui.push_back(Image(1, {}, {5, 5}, 1, false, 0, tint(5)));
  l.ui.push_back(Image(1, {}, {5, 5}, 1, true, 0, tint(4)));
  l.ui.push_back(Image(1, {}, {5, 5}, 1, false, 0, tint(6)));
  QuadBatch b;
  FrameBuilder().Build(l, s.atlas, s.font, kView, b);
  std::vector<int> order;
  for (int q = 0; q < b.quadCount(); ++q) order.push_back(int(b.vertices()[size_t(q) * 4].rgba & 0xff));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(FrameBuilder, FillCutsImagesFromTheLeftAndPlainRectanglesUseWhite) {
  Scene s;
  DrawList l = List();
  l.ui.push_back(Image(0, {0, 0}, {200, 40}, 0.25f));
  l.ui.push_back(Image(kNoSprite, {0, 0}, {100, 10}, 1, false, 0, {0, 0, 1, 0.5f}));
  QuadBatch b;
  FrameBuilder().Build(l, s.atlas, s.font, kView, b);
  ASSERT_EQ(b.quadCount(), 2);
  EXPECT_FLOAT_EQ(Corner(b, 0, 0).x, 270 - 100);
  EXPECT_FLOAT_EQ(Corner(b, 0, 2).x, 270 - 100 + 50);
  const AtlasRegion& ship = s.atlas.regions[0];
  EXPECT_FLOAT_EQ(b.vertices()[1].u, ship.u0 + (ship.u1 - ship.u0) * 0.25f);
  EXPECT_FLOAT_EQ(b.vertices()[4].u, s.atlas.white.u0);
  EXPECT_EQ(b.vertices()[4].rgba, Rgba(0, 0, 255, 128));
}

TEST(FrameBuilder, CanvasFollowsTheLetterboxedView) {
  Scene s;
  DrawList l = List();
  l.ui.push_back(Image(kNoSprite, {-268, -478}, {4, 4}));  // in the bottom-left corner of the canvas
  l.ui.push_back(Image(kNoSprite, {268, 478}, {4, 4}));    // in the top right
  QuadBatch b;
  FrameBuilder().Build(l, s.atlas, s.font, {175, 0, 450, 800}, b);
  ASSERT_EQ(b.quadCount(), 2);
  EXPECT_NEAR(Corner(b, 0, 0).x, 175, 1);
  EXPECT_NEAR(Corner(b, 0, 0).y, 0, 1);
  EXPECT_NEAR(Corner(b, 1, 2).x, 625, 1);
  EXPECT_NEAR(Corner(b, 1, 2).y, 800, 1);
}

TEST(FrameBuilder, TextsUseTheFontGlyphsWithTheTextTint) {
  Scene s;
  DrawList l = List();
  std::string text = "AB";
  l.ui.push_back(Text(&text, {0, 0}, 16, {0, 1, 0, 1}));
  QuadBatch b;
  FrameBuilder().Build(l, s.atlas, s.font, kView, b);
  ASSERT_EQ(b.quadCount(), 2);
  EXPECT_FLOAT_EQ(b.vertices()[0].u, s.atlas.regions[2].u0);
  EXPECT_FLOAT_EQ(b.vertices()[4].u, s.atlas.regions[3].u0);
  EXPECT_EQ(b.vertices()[0].rgba, Rgba(0, 255, 0));
  // 16 canvas units tall on a 1:1 canvas, centred at (270, 480).
  EXPECT_FLOAT_EQ(Corner(b, 0, 0).y, 472);
  EXPECT_FLOAT_EQ(Corner(b, 0, 2).y, 488);
}

TEST(FrameBuilder, SkipsWhatCannotOrNeedNotBeSeen) {
  Scene s;
  DrawList l = List();
  l.sprites.push_back(Sprite(kNoSprite, {}));
  l.sprites.push_back(Sprite(99, {}));
  l.sprites.push_back(Sprite(0, {}, 0, 0, 0, {1, 1}, {1, 1, 1, 0}));
  l.ui.push_back(Image(0, {}, {10, 10}, 0));
  l.ui.push_back(Image(42, {}, {10, 10}));
  l.ui.push_back(Text(nullptr, {}, 16));
  QuadBatch b;
  FrameBuilder().Build(l, s.atlas, s.font, kView, b);
  EXPECT_EQ(b.quadCount(), 0);
  // An empty view (a minimised window) draws nothing at all.
  l.sprites.push_back(Sprite(0, {}));
  FrameBuilder().Build(l, s.atlas, s.font, {0, 0, 0, 0}, b);
  EXPECT_EQ(b.quadCount(), 0);
}

}  // namespace
}  // namespace sv::render
