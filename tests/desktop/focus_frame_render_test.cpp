// The focus frame as the real renderer draws it (run under Xvfb): round the
// results panel's continue button for a key player, following the focus to
// the advert button, and never there for a touch player. Set
// STARVEIL_SHOT_DIR to keep the pictures (focus_continue.png, focus_advert.png).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "backends/desktop/gl_window.h"
#include "game_window_test.h"
#include "backends/desktop/screenshot.h"
#include "director/game_manager.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/input.h"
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

constexpr int kW = 540, kH = 960;  // one pixel per canvas unit

class FocusFrameRender : public test::GameWindowTest {
 protected:
  void SetUp() override {
    OpenWithGameData("focus_frame_render_test", kW, kH);
    if (IsSkipped() || HasFatalFailure()) return;
    BootPlayScene();
    gm_ = GameManager::instance.get();
    ASSERT_TRUE(gm_);
    gm_->spawnEnd = true;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Engine::Frame(1 / 60.f);
  }
  void Key(Control c) {
    Input::ControlDown(c);
    Input::ControlUp(c);
    Engine::Frame(1 / 60.f);
  }
  void Draw(const char* keep) {
    renderer_->Draw(CollectDrawList(), kW, kH);
    pixels_ = render::ReadPixelsTopDown(win_->gl, kW, kH);
    if (const char* dir = std::getenv("STARVEIL_SHOT_DIR")) {
      std::string error;
      desktop::WritePng(std::string(dir) + "/" + keep, kW, kH, pixels_, &error);
    }
  }
  // Pixels of the frame's gold core along the four sides of a control
  // (canvas centre and size), in the band the frame's edges lie in.
  int FramePixels(Vec2 c, Vec2 size) const {
    auto core = [this](int x, int y) {
      size_t i = (static_cast<size_t>(kH / 2 - y) * kW + static_cast<size_t>(x + kW / 2)) * 4;
      int r = pixels_[i], g = pixels_[i + 1], b = pixels_[i + 2];
      return r > 225 && g > 180 && g < 240 && b < 110;
    };
    int n = 0;
    const int hx = static_cast<int>(size.x / 2), hy = static_cast<int>(size.y / 2);
    for (int d = hy - 2; d <= hy + 10; ++d)
      for (int x = static_cast<int>(c.x) - hx; x <= static_cast<int>(c.x) + hx; ++x)
        n += core(x, static_cast<int>(c.y) + d) + core(x, static_cast<int>(c.y) - d);
    for (int d = hx - 2; d <= hx + 10; ++d)
      for (int y = static_cast<int>(c.y) - hy; y <= static_cast<int>(c.y) + hy; ++y)
        n += core(static_cast<int>(c.x) + d, y) + core(static_cast<int>(c.x) - d, y);
    return n;
  }

  std::vector<uint8_t> pixels_;
  GameManager* gm_ = nullptr;
};

TEST_F(FocusFrameRender, AKeyPlayerSeesAFrameRoundTheFocusedButtonAndATouchPlayerNone) {
  const Vec2 cont{0, -224}, contSize{360, 96}, advert{0, -92}, advertSize{384, 96};
  Run(1.2f);
  Key(Control::Right);  // a key player
  gm_->bossStat = 2;
  gm_->StageEndDo();
  Run(4.0f);
  Engine::Frame(1 / 60.f);  // the panel opens: the frame shows at its brightest
  ASSERT_TRUE(gm_->achieveMenu.get()->activeSelf());
  ASSERT_EQ(UI::focused(), FindObject("achieveContinue"));
  Draw("focus_continue.png");
  const int round = FramePixels(cont, contSize);
  EXPECT_GT(round, 1200) << "all four sides of the continue button";
  EXPECT_LT(FramePixels(advert, advertSize), round / 10) << "and not the advert button";

  Key(Control::Up);
  Draw("focus_advert.png");
  EXPECT_GT(FramePixels(advert, advertSize), 1200) << "the frame follows the focus";
  EXPECT_LT(FramePixels(cont, contSize), round / 10);

  // A touch anywhere: the frame is gone.
  Input::PointerDown({270, 800});
  Engine::Frame(1 / 60.f);
  Draw("focus_touch.png");
  EXPECT_LT(FramePixels(advert, advertSize) + FramePixels(cont, contSize), round / 10);
}

}  // namespace
}  // namespace sv
