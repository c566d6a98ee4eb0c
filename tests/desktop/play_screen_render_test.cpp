// The play screen as a phone of 360 x 640 pixels shows it, drawn by the real
// renderer in a GL window (run under Xvfb): the backdrop under a camera shake,
// the HUD over a bright flash, the results panel, and the backdrop drawn
// without blending. Set STARVEIL_SHOT_DIR to keep the pictures (hud_flash.png,
// results.png, busy_opaque.png, busy_blended.png).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "backdrop/back_ground.h"
#include "backends/desktop/gl_window.h"
#include "game_window_test.h"
#include "backends/desktop/screenshot.h"
#include "director/game_manager.h"
#include "effects/camera_control.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "pools/object_manager.h"
#include "render/framebuffer_read.h"
#include "render/sprite_renderer.h"
#include "scenes/boot.h"

namespace sv {
namespace {

constexpr int kW = 360, kH = 640;  // two pixels for every three canvas units

struct Rgb {
  int r, g, b;
  float lum() const { return (0.3f * r + 0.59f * g + 0.11f * b) / 255.f; }
};

class PlayScreenRender : public test::GameWindowTest {
 protected:
  void SetUp() override { Open(false); }
  // With `plain`, a second renderer with no fast path and no shortcuts.
  void Open(bool plain) {
    OpenWithGameData("play_screen_render_test", kW, kH);
    if (IsSkipped() || HasFatalFailure()) return;
    BootPlayScene();
    if (plain) {
      plain_ = std::make_unique<render::SpriteRenderer>(win_->gl, false);
      std::string error;
      ASSERT_TRUE(plain_->Init(&error)) << error;
      plain_->LoadSprites();
      plain_->SetShortcuts(false);
    }
    // As the desktop game does: what the renderer knows of each picture
    // (opaque, its trimmed box) was worked out before the pixels went.
    Sprites::ReleasePixels();
    gm_ = GameManager::instance.get();
    ASSERT_TRUE(gm_);
    gm_->spawnEnd = true;  // nothing enters: only what a test puts there shows
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Engine::Frame(1 / 60.f);
  }
  void Draw() { Draw(*renderer_); }
  // Over magenta: a pixel the renderer leaves undrawn shows.
  void Draw(render::SpriteRenderer& r) {
    win_->gl.ClearColor(1, 0, 1, 1);
    win_->gl.Clear(GL_COLOR_BUFFER_BIT);
    r.Draw(CollectDrawList(), kW, kH);
    pixels_ = render::ReadPixelsTopDown(win_->gl, kW, kH);
  }
  void Keep(const char* name) const {
    if (const char* dir = std::getenv("STARVEIL_SHOT_DIR")) {
      std::string error;
      desktop::WritePng(std::string(dir) + "/" + name, kW, kH, pixels_, &error);
    }
  }
  Rgb At(int x, int y) const {  // y from the top
    size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  Rgb AtCanvas(Vec2 c) const {
    Vec2 px = UI::CanvasToScreen(c);
    return At(static_cast<int>(px.x), kH - 1 - static_cast<int>(px.y));
  }
  template <class F>
  int Count(Vec2 centre, Vec2 size, F test) const {
    int n = 0;
    for (float y = centre.y - size.y / 2; y < centre.y + size.y / 2; y += 1.5f)
      for (float x = centre.x - size.x / 2; x < centre.x + size.x / 2; x += 1.5f)
        if (test(AtCanvas({x, y}))) ++n;
    return n;
  }
  float MeanLum(Vec2 centre, Vec2 size) const {
    float sum = 0;
    int n = 0;
    for (float y = centre.y - size.y / 2; y < centre.y + size.y / 2; y += 1.5f)
      for (float x = centre.x - size.x / 2; x < centre.x + size.x / 2; x += 1.5f, ++n) sum += AtCanvas({x, y}).lum();
    return n ? sum / n : 0;
  }
  // Pixels on the window's edges that nothing was drawn on (the clear colour).
  int BareEdgePixels() const {
    int bare = 0;
    auto black = [](Rgb p) { return p.r == 0 && p.g == 0 && p.b == 0; };
    for (int x = 0; x < kW; ++x) bare += black(At(x, 0)) + black(At(x, kH - 1));
    for (int y = 0; y < kH; ++y) bare += black(At(0, y)) + black(At(kW - 1, y));
    return bare;
  }

  void TearDown() override {
    plain_.reset();
    GameWindowTest::TearDown();
  }

  std::vector<uint8_t> pixels_;
  GameManager* gm_ = nullptr;
  std::unique_ptr<render::SpriteRenderer> plain_;
};

class PlayScreenAgainstPlainRenderer : public PlayScreenRender {
 protected:
  void SetUp() override { Open(true); }
};

TEST_F(PlayScreenRender, ACameraShakeNeverShowsTheBlackBehindTheBackdrop) {
  Run(1.2f);  // the stage's fade-in is over
  GameObject* cam = &Camera::main()->gameObject();
  CameraControl* shake = cam->GetComponent<CameraControl>();
  ASSERT_TRUE(shake);
  BackGround* strip = FindObject("BackGround")->GetComponent<BackGround>();
  ASSERT_TRUE(strip);
  const Vec3 rest = cam->localPosition;
  for (const char* phase : {"as the stage starts", "just after the strip moved a picture on top"}) {
    if (std::string(phase) != "as the stage starts") {
      int lowest = strip->endIndex;
      for (int i = 0; i < 60 * 40 && strip->endIndex == lowest; ++i) Engine::Frame(1 / 60.f);
      ASSERT_NE(strip->endIndex, lowest);
    }
    // The furthest the shake throws the camera, every way round.
    for (int k = 0; k < 16; ++k) {
      float a = k * 22.5f * kDegToRad;
      cam->localPosition = rest + Vec3{std::cos(a), std::sin(a), 0} * shake->shakeAmount;
      Draw();
      EXPECT_EQ(BareEdgePixels(), 0) << phase << ", shaken towards " << k * 22.5f << " degrees";
    }
    cam->localPosition = rest;
  }
}

// The backdrop's pictures are opaque, so the renderer draws them first with
// blending off: under a busy field, the planet and the HUD the screen is the
// same, pixel for pixel, as with everything blended.
TEST_F(PlayScreenRender, TheBackdropDrawnWithoutBlendingLooksTheSame) {
  Run(3.5f);
  ASSERT_GT(PlaceBusyField(37), 40);
  Draw();
  Keep("busy_opaque.png");
  EXPECT_GE(renderer_->lastFrame().opaqueQuads, 2) << "the backdrop pictures in view";
  EXPECT_LT(renderer_->lastFrame().opaqueQuads, renderer_->lastFrame().quads);
  const std::vector<uint8_t> opaque = pixels_;
  renderer_->SetShortcuts(false);
  Draw();
  Keep("busy_blended.png");
  EXPECT_EQ(renderer_->lastFrame().opaqueQuads, 0);
  ASSERT_EQ(opaque.size(), pixels_.size());
  size_t differ = 0;
  for (size_t i = 0; i < opaque.size(); ++i) differ += opaque[i] != pixels_[i];
  EXPECT_EQ(differ, 0u) << "bytes that differ";
}

// The planet drifting behind the field is drawn into the backdrop in one
// opaque pass, the two texels mixed: it looks as it does blended over the
// backdrop, to a step of a colour channel, wherever it is (inside a strip of
// the backdrop, across two, past the window's edge), under a busy field.
TEST_F(PlayScreenRender, ThePlanetMixedIntoTheBackdropLooksAsBlendedOverIt) {
  Run(3.5f);
  ASSERT_GT(PlaceBusyField(37), 40);
  GameObject* planet = FindObject("RandomBG");
  ASSERT_TRUE(planet);
  const Vec3 places[] = {{0.4f, 2.2f, 0}, {-1.1f, -0.6f, 0}, {1.3f, -2.9f, 0}, {-3.6f, 1.7f, 0}, {2.9f, 4.6f, 0}};
  int mixedFrames = 0, firstDraws = 0;
  for (const Vec3& at : places) {
    planet->SetPosition(at);
    for (int i = 0; i < 9; ++i) {  // the mixing program joins after eight frames
      Draw();
      if (i >= 3) firstDraws += renderer_->lastFrame().firstDraws;
    }
    mixedFrames += renderer_->lastFrame().mixedQuads > 0;
    const std::vector<uint8_t> mixed = pixels_;
    renderer_->SetShortcuts(false);
    Draw();
    renderer_->SetShortcuts(true);
    ASSERT_EQ(mixed.size(), pixels_.size());
    int most = 0;
    size_t differ = 0;
    for (size_t i = 0; i < mixed.size(); ++i) {
      if (i % 4 == 3) continue;  // the window shows no alpha
      const int d = std::abs(mixed[i] - pixels_[i]);
      most = std::max(most, d);
      differ += d != 0;
    }
    EXPECT_LE(most, 1) << "at " << at.x << ", " << at.y << ": " << differ << " channels differ";
  }
  EXPECT_EQ(mixedFrames, 5) << "the planet was mixed in every place";
  EXPECT_EQ(firstDraws, 1) << "the mixing program, on its first frame";
}

TEST_F(PlayScreenRender, TheHudReadsOverABrightFlash) {
  Run(3.5f);  // the stage banner is gone
  // Plain white over the whole top of the field, under the HUD.
  Loader l;
  l.Build(nlohmann::json::parse(R"({"name": "Glare", "pos": [0, 4.5, 0], "rect": [8, 4], "world": true,
                                    "image": {"color": [1, 1, 1, 1]}})"),
          nullptr);
  l.Resolve();
  Draw();
  Keep("hud_flash.png");
  // Open sky of the band between the pause button and the score, and below the band.
  float band = MeanLum({60, 430}, {60, 60});
  float below = MeanLum({0, 250}, {200, 40});
  EXPECT_GT(below, 0.8f) << "the flash is there";
  EXPECT_LT(band, 0.3f) << "the band darkens it where the HUD is";
  // The score and stage in light ink, the icons in their colours, on it.
  auto light = [](Rgb p) { return p.lum() > 0.75f; };
  EXPECT_GT(Count({230, 406}, {40, 42}, light), 40) << "the score's 0";
  EXPECT_GT(Count({200, 452}, {110, 22}, [](Rgb p) { return p.b > 200 && p.r < 190; }), 40) << "STAGE 1";
  for (float x : {-237.f, -186.f, -135.f}) {
    EXPECT_GT(Count({x, 447}, {40, 40}, light), 20) << "life icon at " << x;
    EXPECT_GT(Count({x, 396}, {40, 40}, [](Rgb p) { return p.b > 150 && p.b > p.r + 40; }), 40) << "bomb at " << x;
  }
}

TEST_F(PlayScreenRender, TheResultsAndRewardPanelsReadAtPhoneSize) {
  auto white = [](Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; };
  auto blue = [](Rgb p) { return p.b > 150 && p.r < 120; };
  auto gold = [](Rgb p) { return p.r > 200 && p.g > 130 && p.b < 110; };
  auto ink = [](Rgb p) { return p.r < 80 && p.g < 50 && p.b < 40; };
  Run(1.2f);
  gm_->bossStat = 2;
  gm_->StageEndDo();
  Run(4.1f);
  ASSERT_TRUE(gm_->achieveMenu.get()->activeSelf());
  gm_->StopMethod();  // hold the banner in its shown half for the picture
  gm_->adBG.get()->SetActive(true);
  Draw();
  Keep("results.png");
  // Continue: a blue button with its white word on it, above the fade.
  EXPECT_GT(Count({0, -224}, {340, 80}, blue), 1500);
  EXPECT_GT(Count({0, -221}, {300, 44}, white), 150);
  // The advert offer: a gold button with dark words, a gold halo round it.
  EXPECT_GT(Count({0, -92}, {360, 80}, gold), 1500);
  EXPECT_GT(Count({30, -92}, {290, 60}, ink), 100);
  EXPECT_GT(Count({0, -92 + 60}, {420, 10}, gold), 100);
  // The title ribbon and both figures.
  EXPECT_GT(Count({0, 300}, {460, 60}, gold), 2000);
  EXPECT_GT(Count({0, 154}, {300, 44}, white), 100) << "0% (0/0)";
  EXPECT_GT(Count({0, 28}, {100, 44}, white), 20) << "0";

  // Without the offer: the same figures and a continue button, nothing gold below them.
  gm_->achieveMenu.get()->SetActive(false);
  gm_->achieveMenuNoAd.get()->SetActive(true);
  Draw();
  Keep("results_noad.png");
  EXPECT_GT(Count({0, -110}, {340, 80}, blue), 1500);
  EXPECT_GT(Count({0, -107}, {300, 44}, white), 150);
  EXPECT_GT(Count({0, 166}, {200, 22}, [](Rgb p) { return p.b > 200 && p.g > 170 && p.r < 190; }), 40) << "HIT RATIO";
  EXPECT_LT(Count({0, -300}, {460, 100}, gold), 10);

  // The reward panel: its ribbon and the three power-ups over the fade.
  gm_->achieveMenuNoAd.get()->SetActive(false);
  gm_->achieveText.get()->SetActive(false);
  gm_->RewardPanelDisp();
  Draw();
  Keep("reward.png");
  EXPECT_GT(Count({0, 300}, {460, 60}, gold), 2000);
  EXPECT_GT(Count({0, -2}, {400, 80}, white), 200) << "the words";
  for (float x : {-120.f, 0.f, 120.f}) EXPECT_GT(Count({x, 124}, {64, 64}, [](Rgb p) { return p.lum() > 0.4f; }), 100) << x;
}

// The renderer's fast path (B,G,R,A pages and a full-precision shader for the
// opaque backdrop, which llvmpipe draws on its own scanline path wherever a
// tile holds only upright rectangles) against a plain batcher's drawing of
// the same screens: R,G,B,A pages, lowp texels, every quad whole and
// blended, over a cleared window. The same bytes, with the clear left out
// under the backdrop: upright sprites, turned ones, the stage fading in (a
// translucent layer over all).
TEST_F(PlayScreenAgainstPlainRenderer, TheFastPathLooksTheSameAsAPlainBatcher) {
  ASSERT_TRUE(renderer_->bgraPages()) << "the fast path is there to test";
  EXPECT_FALSE(plain_->bgraPages());
  struct Case {
    const char* screen;
    float seconds;  // of play before it, from the stage's start
    float turn;     // each sprite turned this much more than the last; < 0: none placed
  };
  const Case cases[] = {
      {"the stage fading in", 0.3f, -1},
      {"a busy field, upright", 3.5f, 0},
      {"a busy field at angles", 0, 37},
  };
  for (const Case& c : cases) {
    Run(c.seconds);
    if (c.turn >= 0) {
      ASSERT_GT(PlaceBusyField(c.turn), 40) << c.screen;
    }
    Draw(*plain_);
    const std::vector<uint8_t> plain = pixels_;
    Draw();
    EXPECT_FALSE(renderer_->lastFrame().cleared) << c.screen << ": the backdrop covers the window";
    Keep((std::string("fast_") + std::to_string(&c - cases) + ".png").c_str());
    ASSERT_EQ(plain.size(), pixels_.size());
    size_t differ = 0;
    for (size_t i = 0; i < plain.size(); ++i) differ += plain[i] != pixels_[i];
    EXPECT_EQ(differ, 0u) << c.screen << ": bytes that differ";
  }
}

}  // namespace
}  // namespace sv
