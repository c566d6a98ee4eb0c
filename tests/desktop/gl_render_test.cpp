// The sprite renderer drawing into a real GL window (run under Xvfb), once
// on an OpenGL ES 2.0 context and once on desktop OpenGL 2.1, checked pixel
// by pixel: letterbox bars, orientation, tint and alpha, text, sharp pixels
// with no colour from atlas neighbours, and one draw call for one page.
#include <gtest/gtest.h>

#include <random>
#include "backends/desktop/gl_window.h"
#include "platform/sprite.h"
#include "render/framebuffer_read.h"
#include "render/sprite_renderer.h"
#include "render_fixtures.h"

namespace sv::render {
namespace {

using desktop::ContextChoice;
using test::Rgba;
using test::Solid;

constexpr int kSize = 200;  // a square window: bars left and right
struct Rgb {
  int r, g, b;
};

class GlRender : public ::testing::TestWithParam<ContextChoice> {
 protected:
  static void SetUpTestSuite() { videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
  static void TearDownTestSuite() {
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void SetUp() override {
    if (!videoUp_) GTEST_SKIP() << "no display (run under xvfb-run): " << SDL_GetError();
    std::string error;
    win_ = desktop::OpenGlWindow("gl_render_test", kSize, kSize, 0, &error, GetParam());
    ASSERT_TRUE(win_) << error;
    renderer_ = std::make_unique<SpriteRenderer>(win_->gl);
    ASSERT_TRUE(renderer_->Init(&error)) << error;
  }
  void TearDown() override {
    renderer_.reset();  // before its context goes
    win_.reset();
    Sprites::Clear();
  }

  // Draws and reads the frame back, top row first.
  void Draw(const DrawList& list) {
    renderer_->Draw(list, kSize, kSize);
    pixels_ = ReadPixelsTopDown(win_->gl, kSize, kSize);
  }
  Rgb At(int x, int yFromTop) const {
    size_t i = (static_cast<size_t>(yFromTop) * kSize + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  void Use(std::vector<SpriteImage>& images, PixelFont font = {}) {
    std::vector<const SpriteImage*> ptrs;
    for (auto& i : images) ptrs.push_back(&i);
    renderer_->SetAtlas(BuildAtlas(ptrs, renderer_->pageSize()), std::move(font));
  }

  static DrawList List() {
    DrawList l;
    l.orthoSize = 8;  // 16 world units tall, 12.5 px each in a 200 px view
    return l;
  }
  static DrawSprite Sprite(SpriteId id, Vec2 pos, float angle = 0, Vec2 scale = {1, 1}, Color c = {}) {
    return {id, Vec3{pos.x, pos.y, 0}, angle, scale, c, 0, 0};
  }

  static inline bool videoUp_ = false;
  std::unique_ptr<desktop::GlWindow> win_;
  std::unique_ptr<SpriteRenderer> renderer_;
  std::vector<uint8_t> pixels_;
};

#define EXPECT_RGB_NEAR(got, want, tol)                                                      \
  do {                                                                                       \
    Rgb g_ = (got), w_ = (want);                                                             \
    EXPECT_TRUE(std::abs(g_.r - w_.r) <= (tol) && std::abs(g_.g - w_.g) <= (tol) &&          \
                std::abs(g_.b - w_.b) <= (tol))                                              \
        << #got << " is " << g_.r << "," << g_.g << "," << g_.b << ", want " << w_.r << "," \
        << w_.g << "," << w_.b;                                                              \
  } while (0)

TEST_P(GlRender, LetterboxedSceneWithSpritesTintAndTextInOneCall) {
  std::vector<SpriteImage> images{
      Solid("backdrop", 9, 16, Rgba(20, 30, 90), 1),  // fills the 9x16 world-unit view
      Solid("dot", 1, 1, Rgba(255, 255, 255), 1),
      Solid("red", 1, 1, Rgba(255, 0, 0), 1),
      Solid("glyph_41", 5, 8, Rgba(255, 255, 255), 8),
  };
  PixelFont font;
  font.Add('A', {3, 5, 8});
  Use(images, font);

  DrawList l = List();
  l.sprites.push_back(Sprite(0, {0, 0}));
  l.sprites.push_back(Sprite(2, {0, 7}));                                 // near the top
  l.sprites.push_back(Sprite(1, {0, -4}, 0, {2, 2}, {0, 1, 0, 0.5f}));  // half-transparent green
  std::string text = "A";
  l.ui.push_back({DrawUI::Text, kNoSprite, &text, {0, -300}, {400, 100}, {1, 1, 0, 1}, 1, 80, 1, false, 0});
  Draw(l);

  // 200 px tall at 9:16 is 112.5 px wide: 113 px from x 43.
  EXPECT_EQ(renderer_->view(), (PixelRect{43, 0, 113, 200}));
  for (int y : {0, 100, 199}) {
    EXPECT_RGB_NEAR(At(0, y), (Rgb{0, 0, 0}), 0);
    EXPECT_RGB_NEAR(At(42, y), (Rgb{0, 0, 0}), 0);
    EXPECT_RGB_NEAR(At(43, y), (Rgb{20, 30, 90}), 0);
    EXPECT_RGB_NEAR(At(155, y), (Rgb{20, 30, 90}), 0);
    EXPECT_RGB_NEAR(At(156, y), (Rgb{0, 0, 0}), 0);
    EXPECT_RGB_NEAR(At(199, y), (Rgb{0, 0, 0}), 0);
  }
  // World y 7 is 87.5 px above the centre: row 12 from the top, not the bottom.
  EXPECT_RGB_NEAR(At(99, 12), (Rgb{255, 0, 0}), 0);
  EXPECT_RGB_NEAR(At(99, 187), (Rgb{20, 30, 90}), 0);
  // Half green over the backdrop.
  EXPECT_RGB_NEAR(At(99, 150), (Rgb{10, 142, 45}), 3);
  // The glyph, yellow, at canvas y -300 (62.5 px below the centre).
  EXPECT_RGB_NEAR(At(99, 162), (Rgb{255, 255, 0}), 0);
  // The opaque backdrop and dot first, without blending; then the rest.
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 2);
  EXPECT_EQ(renderer_->lastFrame().opaqueQuads, 2);
  EXPECT_EQ(renderer_->lastFrame().quads, 4);
  // All blended, it is one call, and the same picture.
  std::vector<uint8_t> twoCalls = pixels_;
  renderer_->SetShortcuts(false);
  Draw(l);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
  EXPECT_EQ(renderer_->lastFrame().quads, 4);
  EXPECT_TRUE(pixels_ == twoCalls);
}

TEST_P(GlRender, AQuarterTurnPutsThePicturesTopOnTheLeft) {
  SpriteImage arrow = Solid("arrow", 2, 2, Rgba(0, 0, 255), 0.25f);  // 8x8 world units
  arrow.rgba[0] = arrow.rgba[1] = Rgba(255, 0, 0);                       // top row red
  std::vector<SpriteImage> images{arrow};
  Use(images);
  DrawList l = List();
  l.sprites.push_back(Sprite(0, {0, 0}, 90));
  Draw(l);
  EXPECT_RGB_NEAR(At(99 - 25, 100), (Rgb{255, 0, 0}), 0);
  EXPECT_RGB_NEAR(At(99 + 25, 100), (Rgb{0, 0, 255}), 0);
}

TEST_P(GlRender, MagnifiedPixelsStaySharpWithNoColourFromNeighbours) {
  // A two-pixel picture, red | blue, packed among pictures of a colour it never has.
  SpriteImage pair = Solid("pair", 2, 1, Rgba(255, 0, 0), 16);
  pair.rgba[1] = Rgba(0, 0, 255);
  std::vector<SpriteImage> images{pair};
  for (int i = 0; i < 8; ++i) images.push_back(Solid("green" + std::to_string(i), 3, 3, Rgba(0, 255, 0), 16));
  Use(images);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-4, 4), scale(0.7f, 14.3f), angle(0, 360);
  DrawList l = List();
  for (int i = 0; i < 300; ++i)
    l.sprites.push_back(Sprite(0, {pos(rng), pos(rng) * 1.8f}, i % 3 ? 0 : angle(rng), {scale(rng), scale(rng)}));
  Draw(l);
  int red = 0, blue = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgb p = At(x, y);
      bool own = (p.r == 255 && p.g == 0 && p.b == 0) || (p.r == 0 && p.g == 0 && p.b == 255) ||
                 (p.r == 0 && p.g == 0 && p.b == 0);
      ASSERT_TRUE(own) << "mixed colour " << p.r << "," << p.g << "," << p.b << " at " << x << "," << y;
      red += p.r == 255;
      blue += p.b == 255;
    }
  EXPECT_GT(red, 1000) << "the sprites were drawn";
  EXPECT_GT(blue, 1000);
}

TEST_P(GlRender, PicturesAddedAfterLoadingAreDrawnToo) {
  // Once the pixels on the GPU were let go of, the page they are on stays
  // and the later picture goes onto a page of its own.
  for (bool released : {false, true}) {
    Sprites::Clear();
    std::string error;
    renderer_ = std::make_unique<SpriteRenderer>(win_->gl);
    ASSERT_TRUE(renderer_->Init(&error)) << error;
    SpriteId a = Sprites::Add(Solid("first", 4, 4, Rgba(0, 0, 255), 1));
    renderer_->LoadSprites();
    if (released) Sprites::ReleasePixels();
    EXPECT_EQ(Sprites::PixelsReleased(a), released);
    SpriteId b = Sprites::Add(Solid("second", 4, 4, Rgba(255, 255, 0), 1));
    EXPECT_FALSE(Sprites::PixelsReleased(b));
    DrawList l = List();
    l.sprites.push_back(Sprite(a, {-2, 0}));
    l.sprites.push_back(Sprite(b, {2, 0}));
    Draw(l);
    SCOPED_TRACE(released ? "pixels released" : "pixels kept");
    EXPECT_RGB_NEAR(At(99 - 25, 100), (Rgb{0, 0, 255}), 0);
    EXPECT_RGB_NEAR(At(99 + 25, 100), (Rgb{255, 255, 0}), 0);
    EXPECT_EQ(renderer_->pageCount(), released ? 2 : 1);
    EXPECT_EQ(renderer_->lastFrame().opaqueQuads, 2) << "both solid pictures drawn without blending";
  }
}

// The fast path (B,G,R,A pages, which llvmpipe samples on its own scanline
// path in fixed point) against a renderer without it, on an opaque backdrop
// magnified five times as the play screen's is, moved by fractions of a
// pixel as the backdrop scrolls: the same bytes at every offset.
TEST_P(GlRender, TheFastPathDrawsAScrollingBackdropAsAPlainRendererDoes) {
  constexpr int kW = 270, kH = 480;  // 9:16, no bars: 5 px a texel
  std::string error;
  auto win = desktop::OpenGlWindow("gl_render_test", kW, kH, 0, &error, GetParam());
  ASSERT_TRUE(win) << error;
  SpriteImage noise = Solid("noise", 54, 96, 0, 6);  // 9 x 16 world units: the view
  std::mt19937 rng(11);
  for (uint32_t& px : noise.rgba) px = rng() | 0xff000000u;
  std::vector<SpriteImage> images{noise};
  std::vector<const SpriteImage*> ptrs{&images[0]};
  SpriteRenderer fast(win->gl), plain(win->gl, false);
  ASSERT_TRUE(fast.Init(&error)) << error;
  ASSERT_TRUE(plain.Init(&error)) << error;
  EXPECT_EQ(fast.bgraPages(), true);
  fast.SetAtlas(BuildAtlas(ptrs, fast.pageSize()), {});
  plain.SetAtlas(BuildAtlas(ptrs, plain.pageSize()), {});
  size_t differ = 0;
  int firstAt = -1;
  std::uniform_real_distribution<float> down(0, 2);  // world units: up to 60 px
  for (int k = 0; k < 300; ++k) {
    DrawList l = List();
    l.sprites.push_back(Sprite(0, {0, -down(rng)}));
    fast.Draw(l, kW, kH);
    const std::vector<uint8_t> a = ReadPixelsTopDown(win->gl, kW, kH);
    EXPECT_EQ(fast.lastFrame().opaqueQuads, 1);
    plain.Draw(l, kW, kH);
    const std::vector<uint8_t> b = ReadPixelsTopDown(win->gl, kW, kH);
    size_t here = 0;
    for (size_t i = 0; i < a.size(); ++i) here += a[i] != b[i];
    if (here && firstAt < 0) firstAt = k;
    differ += here;
  }
  EXPECT_EQ(differ, 0u) << "bytes that differ, first at offset " << firstAt;
}

// A translucent picture over the backdrop, tinted white at every alpha a
// byte holds: drawn untinted with its alpha as a uniform, it gives the bytes
// a plain renderer gives with the tint on every vertex.
TEST_P(GlRender, AFadedPictureAtEveryAlphaLooksAsTintedByItsVertices) {
  std::mt19937 rng(5);
  SpriteImage wall = Solid("wall", 9, 16, 0, 1), glass = Solid("glass", 18, 32, 0, 2);  // both fill the view
  for (uint32_t& px : wall.rgba) px = rng() | 0xff000000u;
  for (uint32_t& px : glass.rgba) px = rng();  // every alpha, 0 to 255
  std::vector<SpriteImage> images{wall, glass};
  std::vector<const SpriteImage*> ptrs{&images[0], &images[1]};
  std::string error;
  SpriteRenderer plain(win_->gl, false);
  ASSERT_TRUE(plain.Init(&error)) << error;
  plain.SetShortcuts(false);
  renderer_->SetAtlas(BuildAtlas(ptrs, renderer_->pageSize()), {});
  plain.SetAtlas(BuildAtlas(ptrs, plain.pageSize()), {});
  int differ = 0;
  for (int a = 0; a < 256; ++a) {
    DrawList l = List();
    // Off the half pixels, where nearest sampling may pick either texel.
    l.sprites.push_back(Sprite(0, {0.0173f, 0.0291f}));
    l.sprites.push_back(Sprite(1, {0.3111f, 0.1037f}, 0, {1, 1}, {1, 1, 1, a / 255.0f}));
    l.sprites.back().layer = 1;
    Draw(l);
    if (a > 0) {
      EXPECT_EQ(renderer_->lastFrame().drawCalls, 2) << "the wall unblended, the glass faded";
    }
    const std::vector<uint8_t> fast = pixels_;
    plain.Draw(l, kSize, kSize);
    differ += ReadPixelsTopDown(win_->gl, kSize, kSize) != fast;
  }
  EXPECT_EQ(differ, 0) << "alphas whose frames differ";
}

// A software rasterizer compiles a program when it first draws with it: the
// first frame is drawn by the tinted program alone, the opaque calls join the
// plain one on the second and the faded ones the untinted one on the third,
// and every frame has the same bytes.
TEST_P(GlRender, TheFirstFramesNeedOneProgramAndLookAsTheLaterOnes) {
  std::mt19937 rng(9);
  SpriteImage wall = Solid("wall", 9, 16, 0, 1), glass = Solid("glass", 18, 32, 0, 2);
  for (uint32_t& px : wall.rgba) px = rng() | 0xff000000u;
  for (uint32_t& px : glass.rgba) px = rng();
  std::vector<SpriteImage> images{wall, glass};
  Use(images);
  DrawList l = List();
  l.sprites.push_back(Sprite(0, {0.0173f, 0.0291f}));
  l.sprites.push_back(Sprite(1, {0.3111f, 0.1037f}, 0, {1, 1}, {1, 1, 1, 0.6f}));
  l.sprites.back().layer = 1;
  struct Want {
    int plain, untinted, firstDraws;
  } frames[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
  std::vector<uint8_t> first;
  for (size_t f = 0; f < std::size(frames); ++f) {
    Draw(l);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 2) << "frame " << f;
    EXPECT_EQ(renderer_->lastFrame().plainCalls, frames[f].plain) << "frame " << f;
    EXPECT_EQ(renderer_->lastFrame().untintedCalls, frames[f].untinted) << "frame " << f;
    EXPECT_EQ(renderer_->lastFrame().firstDraws, frames[f].firstDraws) << "frame " << f;
    if (f == 0) first = pixels_;
    else EXPECT_TRUE(pixels_ == first) << "frame " << f << " differs from the first";
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlRender,
                         ::testing::Values(ContextChoice::EsOnly, ContextChoice::DesktopOnly),
                         [](const auto& info) {
                           return info.param == ContextChoice::EsOnly ? "OpenGLES2" : "OpenGL21";
                         });

}  // namespace
}  // namespace sv::render
