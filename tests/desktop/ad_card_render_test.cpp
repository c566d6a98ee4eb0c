// The simulated advert card as the desktop draws it over the play scene, in
// a real GL window (run under Xvfb): our art and pixel font, covering the
// game. Set STARVEIL_SHOT_DIR to keep the picture as ad_card.png.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "backends/desktop/gl_window.h"
#include "game_window_test.h"
#include "backends/desktop/screenshot.h"
#include "platform/ads.h"
#include "platform/ads_simulated.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "render/framebuffer_read.h"
#include "render/sprite_renderer.h"
#include "scenes/boot.h"

namespace sv {
namespace {

constexpr int kW = 270, kH = 480;  // half the reference canvas: a pixel is 2 canvas units

struct Rgb {
  int r, g, b;
};

class AdCardRender : public test::GameWindowTest {
 protected:
  void SetUp() override {
    OpenWithGameData("ad_card_render_test", kW, kH);
    if (IsSkipped() || HasFatalFailure()) return;
    Ads::SimulatedOptions o;
    o.fillDelay = 0.1f;
    Ads::SetProvider(Ads::MakeSimulatedProvider(o));
    BootPlayScene();
  }
  void TearDown() override {
    Ads::SetProvider(nullptr);
    GameWindowTest::TearDown();
  }

  void Draw() {
    renderer_->Draw(CollectDrawList(), kW, kH);
    pixels_ = render::ReadPixelsTopDown(win_->gl, kW, kH);
  }
  Rgb AtCanvas(Vec2 c) const {
    Vec2 px = UI::CanvasToScreen(c);
    int x = static_cast<int>(px.x), y = kH - 1 - static_cast<int>(px.y);
    size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // How many pixels of a canvas box pass a test.
  template <class F>
  int Count(Vec2 centre, Vec2 size, F test) const {
    int n = 0;
    for (float y = centre.y - size.y / 2; y < centre.y + size.y / 2; y += 2)
      for (float x = centre.x - size.x / 2; x < centre.x + size.x / 2; x += 2)
        if (test(AtCanvas({x, y}))) ++n;
    return n;
  }

  std::vector<uint8_t> pixels_;
};

TEST_F(AdCardRender, TheCardCoversThePlaySceneWithOurArtAndTexts) {
  for (int i = 0; i < 30; ++i) Engine::Frame(1 / 60.f);
  Draw();
  auto warm = [](Rgb p) { return p.r > 150 && p.r > p.b + 40; };
  int warmBefore = Count({0, 200}, {400, 300}, warm);

  auto ad = Ads::CreateRewarded("unit");
  ad->Load({});
  for (int i = 0; i < 12; ++i) Engine::Frame(1 / 60.f);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Engine::Frame(1 / 60.f);
  Draw();
  if (const char* dir = std::getenv("STARVEIL_SHOT_DIR")) {
    std::string error;
    desktop::WritePng(std::string(dir) + "/ad_card.png", kW, kH, pixels_, &error);
  }
  // The sunburst where the dark backdrop was.
  int warmAfter = Count({0, 200}, {400, 300}, warm);
  EXPECT_GT(warmAfter, 500);
  EXPECT_LT(warmBefore, 50);
  // The yellow ADVERT tag with dark letters in it.
  auto yellow = [](Rgb p) { return p.r > 220 && p.g > 150 && p.b < 120; };
  auto ink = [](Rgb p) { return p.r < 70 && p.g < 40 && p.b < 40; };
  EXPECT_GT(Count({-180, 440}, {150, 36}, yellow), 250);
  EXPECT_GT(Count({-180, 440}, {130, 28}, ink), 40);
  // The countdown in the pixel font, in yellow on the dark plate.
  EXPECT_GT(Count({0, -400}, {240, 26}, yellow), 15);
  // The can: teal body and its cream label.
  auto teal = [](Rgb p) { return p.g > 90 && p.b > 90 && p.r < 120; };
  EXPECT_GT(Count({0, 150}, {140, 280}, teal), 300);
}

}  // namespace
}  // namespace sv
