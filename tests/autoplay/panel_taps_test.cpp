// Tapping through the panels: a control named in the table is looked at for
// a moment, then tapped at its centre; the advert button is taken now and
// then; the advert card is closed only once it may be; what the card covers
// is left alone. Screens made by hand, the thumb's presses written down.
#include <algorithm>

#include "autoplay/autoplay_fixture.h"
#include "autoplay/autoplayer.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace svtest {
namespace {

using sv::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

class PanelTaps : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    player_ = std::make_unique<sv::autoplay::Autoplayer>(ShippedAutoplayConfig(), sink_);
  }
  void TearDown() override { sv::Engine::Reset(); }
  void Play(const FakeScreen& screen, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      player_->Play(screen.list(), kFrame);
      ++sink_.frame;
    }
  }
  // The taps made: where each press went down, checked to be let go there.
  std::vector<Vec2> Taps() {
    std::vector<Vec2> taps;
    for (size_t i = 0; i + 1 < sink_.events.size(); ++i) {
      const PointerEvent& a = sink_.events[i];
      const PointerEvent& b = sink_.events[i + 1];
      if (a.kind != PointerEvent::Down || b.kind != PointerEvent::Up) continue;
      EXPECT_EQ(a.px, b.px) << "a tap is let go where it went down";
      EXPECT_GT(b.frame, a.frame) << "the press is held for a while";
      taps.push_back(a.px);
    }
    return taps;
  }
  static FakeScreen Results(bool withAdvert) {
    FakeScreen s;
    s.Image("panel_tall", {0, 0}, {460, 640}, 20).Text("RESULTS", {0, 240}, {480, 48}, 20);
    if (withAdvert)
      s.Image("button_advert", {0, -120}, {380, 96}, 21).Text("WATCH AN AD\nFOR 2X POWER-UPS", {30, -120}, {300, 72}, 21);
    s.Image("button_continue", {0, -240}, {380, 72}, 21).Text("CONTINUE", {0, -237}, {360, 48}, 21);
    return s;
  }

  RecordingSink sink_;
  std::unique_ptr<sv::autoplay::Autoplayer> player_;
};

TEST_F(PanelTaps, AContinueButtonIsTappedAtItsCentreAfterALook) {
  FakeScreen screen = Results(false);
  Play(screen, 1.0f);
  EXPECT_TRUE(sink_.events.empty()) << "the panel is read before anything is tapped";
  Play(screen, 0.5f);
  std::vector<Vec2> taps = Taps();
  ASSERT_EQ(taps.size(), 1u);
  Vec2 centre = sv::UI::CanvasToScreen({0, -237});
  EXPECT_NEAR(taps[0].x, centre.x, 0.01f);
  EXPECT_NEAR(taps[0].y, centre.y, 0.01f);
}

TEST_F(PanelTaps, TheAdvertIsWatchedOnEveryThirdOffer) {
  const Vec2 advert = sv::UI::CanvasToScreen({30, -120}), cont = sv::UI::CanvasToScreen({0, -237});
  FakeScreen empty;
  std::vector<const char*> chosen;
  for (int offer = 0; offer < 6; ++offer) {
    sink_.events.clear();
    Play(Results(true), 1.5f);
    Play(empty, 0.5f);  // the panel goes, the next stage is played
    std::vector<Vec2> taps = Taps();
    ASSERT_EQ(taps.size(), 1u) << "offer " << offer;
    chosen.push_back(taps[0] == advert ? "advert" : taps[0] == cont ? "continue" : "elsewhere");
  }
  EXPECT_EQ(chosen, (std::vector<const char*>{"continue", "continue", "advert", "continue", "continue", "advert"}));
}

TEST_F(PanelTaps, AnAdvertButtonThatBringsNoAdvertIsGivenUp) {
  const Vec2 advert = sv::UI::CanvasToScreen({30, -120}), cont = sv::UI::CanvasToScreen({0, -237});
  FakeScreen empty;
  for (int offer = 0; offer < 2; ++offer) {
    Play(Results(true), 1.5f);
    Play(empty, 0.5f);
  }
  sink_.events.clear();
  // The third offer is taken, but no advert ever comes (none fills).
  Play(Results(true), 6);
  std::vector<Vec2> taps = Taps();
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_EQ(taps[0], advert);
  EXPECT_EQ(taps[1], advert) << "tapped again, in case the advert was still loading";
  EXPECT_EQ(taps[2], cont) << "then the stage goes on without it";
}

TEST_F(PanelTaps, TheAdvertCardIsClosedOnlyOnceItMayBe) {
  auto card = [](const char* countdown, const char* closeLabel) {
    FakeScreen s = Results(true);
    s.Image("ad_card_bg", {0, 0}, {540, 960}, 1000)
        .Text("ASTRO FIZZ", {0, -60}, {520, 64}, 1001)
        .Image("button", {0, -285}, {240, 80}, 1002)
        .Text("GET IT NOW", {0, -283}, {240, 40}, 1002)
        .Image("ad_close", {224, 424}, {72, 72}, 1002)
        .Text(closeLabel, {120, 368}, {280, 24}, 1002)
        .Text(countdown, {0, -400}, {500, 32}, 1002);
    return s;
  };
  Play(card("REWARD IN 4", "SKIP NOW: NO REWARD"), 3);
  EXPECT_TRUE(Taps().empty()) << "the reward is watched to the end, and nothing under the card is tapped";
  Play(card("REWARD EARNED", "CLOSE"), 1);
  std::vector<Vec2> taps = Taps();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], sv::UI::CanvasToScreen({224, 424}));
}

TEST_F(PanelTaps, AThumbOnTheShipIsLiftedBeforeATap) {
  FakeScreen play;
  play.Sprite("ship", {0, -3.3f}).Sprite("enemy_m", {1, 3});
  Play(play, 0.5f);
  ASSERT_FALSE(sink_.events.empty());
  EXPECT_EQ(sink_.events.front().kind, PointerEvent::Down) << "the thumb goes down to steer";
  EXPECT_TRUE(player_->finger().down());
  // The results come up while the thumb is still down.
  FakeScreen panel = Results(false);
  sink_.events.clear();
  Play(panel, 1.5f);
  ASSERT_GE(sink_.events.size(), 3u);
  EXPECT_EQ(sink_.events[0].kind, PointerEvent::Up) << "the thumb comes off first";
  EXPECT_EQ(Taps().size(), 1u);
  for (size_t i = 1; i < sink_.events.size(); ++i)
    EXPECT_GT(sink_.events[i].frame, sink_.events[i - 1].frame) << "one touch phase a frame";
}

}  // namespace
}  // namespace svtest
