// The thumb on screens made by hand: it goes down to steer and drags by
// small steps, holds still while the screen shakes (a drag then lands off by
// the shake), comes off when there is no ship to steer, and taps the bomb
// button when a bomber is about to go off.
#include "autoplay/autoplay_fixture.h"
#include "autoplay/autoplayer.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace svtest {
namespace {

using sv::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

class Thumb : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    player_ = std::make_unique<sv::autoplay::Autoplayer>(ShippedAutoplayConfig(), sink_);
  }
  void TearDown() override { sv::Engine::Reset(); }
  void Frame(const FakeScreen& screen) {
    player_->Play(screen.list(), kFrame);
    ++sink_.frame;
  }
  int Count(PointerEvent::Kind k, int fromFrame = 0) const {
    int n = 0;
    for (const PointerEvent& e : sink_.events) n += e.kind == k && e.frame >= fromFrame;
    return n;
  }

  RecordingSink sink_;
  std::unique_ptr<sv::autoplay::Autoplayer> player_;
};

TEST_F(Thumb, HoldsStillWhileTheScreenShakes) {
  // An enemy off to the right: the ship has somewhere to go.
  FakeScreen screen;
  screen.Sprite("ship", {-2, -3.3f}).Sprite("enemy_m", {2, 3});
  for (int i = 0; i < 10; ++i) Frame(screen);
  ASSERT_GT(Count(PointerEvent::Move), 0) << "the thumb drags towards the enemy";
  // The screen shakes for a few frames.
  const int shakeFrom = sink_.frame;
  for (Vec2 jolt : {Vec2{0.2f, -0.1f}, Vec2{-0.15f, 0.25f}, Vec2{0.05f, 0.1f}, Vec2{-0.2f, -0.2f}}) {
    FakeScreen s;
    s.Sprite("ship", {-2, -3.3f}).Sprite("enemy_m", {2, 3}).Camera({jolt.x, jolt.y, -15});
    Frame(s);
  }
  EXPECT_EQ(Count(PointerEvent::Move, shakeFrom), 0) << "no drag while the camera is off its rest";
  EXPECT_TRUE(player_->finger().down()) << "the thumb stays on the screen";
  const int after = sink_.frame;
  Frame(screen);
  EXPECT_EQ(Count(PointerEvent::Move, after), 1) << "the drag goes on once the camera is back";
}

TEST_F(Thumb, ComesOffWhenThereIsNoShipToSteer) {
  FakeScreen play, gone;
  play.Sprite("ship", {0, -3.3f});
  for (int i = 0; i < 5; ++i) Frame(play);
  ASSERT_TRUE(player_->finger().down());
  gone.Sprite("explosion_1", {0, -3.3f});
  Frame(gone);
  EXPECT_FALSE(player_->finger().down());
  EXPECT_EQ(sink_.events.back().kind, PointerEvent::Up);
  for (int i = 0; i < 30; ++i) Frame(gone);
  EXPECT_EQ(sink_.events.back().kind, PointerEvent::Up) << "nothing more until a ship comes back";
}

TEST_F(Thumb, TapsTheBombButtonForABomberAboutToGoOff) {
  FakeScreen screen;
  screen.Sprite("ship", {0, -3.3f})
      .Sprite("enemy_q", {2.4f, -2.7f})
      .Image("button_bomb", {210, -420}, {84, 84})
      .Image("icon_bomb", {-237, 396}, {48, 48})
      .Image("icon_bomb", {-183, 396}, {48, 48});
  // Two looks, so the bomber's speed is known: it falls at 3 units a second.
  FakeScreen before;
  before.Sprite("ship", {0, -3.3f}).Sprite("enemy_q", {2.4f, -2.65f}).Image("button_bomb", {210, -420}, {84, 84});
  Frame(before);
  for (int i = 0; i < 10; ++i) Frame(screen);
  const Vec2 button = sv::UI::CanvasToScreen({210, -420});
  bool tapped = false;
  for (size_t i = 0; i + 1 < sink_.events.size(); ++i)
    tapped = tapped || (sink_.events[i].kind == PointerEvent::Down && sink_.events[i].px == button &&
                        sink_.events[i + 1].kind == PointerEvent::Up && sink_.events[i + 1].px == button);
  EXPECT_TRUE(tapped);
}

}  // namespace
}  // namespace svtest
