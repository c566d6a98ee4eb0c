// The CPU renderer against the GL renderer on the game's own screens (run
// under Xvfb, where GL is Mesa's llvmpipe): the title, a busy play field and
// the results panel, drawn by SpriteRenderer in a window and by SoftRenderer
// into a target of the same size, with and without bars. Set
// STARVEIL_SHOT_DIR to keep both pictures (soft_*.png, gl_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/screenshot.h"
#include "director/game_manager.h"
#include "game_window_test.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "pools/object_manager.h"
#include "render/framebuffer_read.h"
#include "render/soft_renderer.h"
#include "scenes/boot.h"

namespace sv {
namespace {

struct Size {
  int w, h;
  const char* name;
};

class SoftAgainstGl : public test::GameWindowTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    OpenWithGameData("soft_renderer_agreement_test", GetParam().w, GetParam().h);
    if (IsSkipped() || HasFatalFailure()) return;
    win_->DrawableSize(w_, h_);
    RegisterGame();
  }
  // The scene booted, both renderers given its pictures, then the pixels let
  // go as the desktop game does.
  void Boot(const char* scene) {
    BootGame(scene);
    renderer_->LoadSprites();
    soft_.LoadSprites();
    Sprites::ReleasePixels();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Engine::Frame(1 / 60.f);
  }

  struct Differences {
    int pixels = 0;   // with any channel off
    int beyond1 = 0;  // with a channel off by more than 1
    int most = 0;
    std::string where;  // the first few of those beyond 1: place, GL's pixel, ours
  };
  // The frame drawn by both; GL as the game has it some frames in (every
  // program in use, the planet mixed into the backdrop).
  Differences Compare(const char* name) {
    const DrawList& list = CollectDrawList();
    for (int i = 0; i < 9; ++i) renderer_->Draw(list, w_, h_);
    const std::vector<uint8_t> gl = render::ReadPixelsTopDown(win_->gl, w_, h_);
    std::vector<uint32_t> soft(static_cast<size_t>(w_) * h_, 0x12345678u);
    soft_.Draw(list, {soft.data(), w_, h_, w_, 0, 8, 16});  // bytes R,G,B,A, as GL reads them back
    EXPECT_EQ(soft_.lastFrame().cleared, renderer_->lastFrame().cleared) << name;
    EXPECT_EQ(soft_.view(), renderer_->view()) << name;
    Differences d;
    for (size_t p = 0; p < soft.size(); ++p) {
      int off = 0;
      for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(int(soft[p] >> (8 * c) & 0xffu) - gl[p * 4 + c]));
      d.pixels += off > 0;
      d.most = std::max(d.most, off);
      if (off > 1 && d.beyond1++ < 8) {
        std::ostringstream at;
        at << " " << p % static_cast<size_t>(w_) << "," << p / static_cast<size_t>(w_) << " (" << int(gl[p * 4])
           << " " << int(gl[p * 4 + 1]) << " " << int(gl[p * 4 + 2]) << ")(" << (soft[p] & 0xffu) << " "
           << (soft[p] >> 8 & 0xffu) << " " << (soft[p] >> 16 & 0xffu) << ")";
        d.where += at.str();
      }
    }
    if (const char* dir = std::getenv("STARVEIL_SHOT_DIR")) {
      std::string error;
      const std::string tag = std::string(name) + "_" + GetParam().name + ".png";
      desktop::WritePng(std::string(dir) + "/gl_" + tag, w_, h_, gl, &error);
      std::vector<uint8_t> bytes(soft.size() * 4);
      for (size_t p = 0; p < soft.size(); ++p)
        for (int c = 0; c < 4; ++c) bytes[p * 4 + c] = static_cast<uint8_t>(soft[p] >> (8 * c));
      desktop::WritePng(std::string(dir) + "/soft_" + tag, w_, h_, bytes, &error);
    }
    return d;
  }
  // At most `beyond1` pixels with a channel more than 1 apart, `pixels` apart at all.
  // The blending is llvmpipe's to the bit (the same products and roundings),
  // upright quads land on the same pixels and texels, and turned quads take
  // their texture coordinates through single floats as llvmpipe does. What
  // is left:
  // - Where a texel's edge passes a pixel centre within a float's rounding,
  //   our floats and llvmpipe's (whose every step we do not repeat, e.g. how
  //   it works a block's pixels from its corner) can pick neighbouring
  //   texels. At 45 degrees (the title's station) one texel edge runs
  //   through a whole diagonal of centres, so these come in short lines.
  // - GL mixes the planet into the backdrop in one pass once the game has
  //   drawn some frames, to within 1 of blending it over, which we do.
  // A fault (a pixel off, a flip, a wrong order or blend) shows on thousands.
  void ExpectAgreement(const char* name, int beyond1, int pixels) {
    const Differences d = Compare(name);
    SCOPED_TRACE(std::string(name) + " in " + GetParam().name);
    EXPECT_LE(d.beyond1, beyond1) << "at" << d.where;
    EXPECT_LE(d.pixels, pixels) << "by up to " << d.most;
    std::printf("%s in %s: %d pixels differ, %d by more than 1, by up to %d\n", name, GetParam().name, d.pixels,
                d.beyond1, d.most);
  }

  render::SoftRenderer soft_;
  int w_ = 0, h_ = 0;
};

TEST_P(SoftAgainstGl, TheTitle) {
  Boot("Title");
  Run(1.5f);
  ExpectAgreement("title", 25, 25);  // measured: none, or 21 with bars, all on the station
}

TEST_P(SoftAgainstGl, ABusyPlayField) {
  Boot("GameScene");
  GameManager::instance.get()->spawnEnd = true;
  Run(3.5f);
  ASSERT_GT(PlaceBusyField(37, 0.37f), 40);
  Engine::Frame(1 / 60.f);
  ExpectAgreement("play", 4, 400);  // measured: 1 or 2 beyond 1 (turned sprites), 386 by 1 (the planet)
}

TEST_P(SoftAgainstGl, TheResultsPanel) {
  Boot("GameScene");
  GameManager* gm = GameManager::instance.get();
  gm->spawnEnd = true;
  Run(1.2f);
  gm->bossStat = 2;
  gm->StageEndDo();
  Run(4.1f);
  ASSERT_TRUE(gm->achieveMenu.get()->activeSelf());
  gm->StopMethod();
  gm->adBG.get()->SetActive(true);
  ExpectAgreement("results", 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, SoftAgainstGl,
                         ::testing::Values(Size{540, 960, "540x960"}, Size{720, 960, "720x960_bars"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
