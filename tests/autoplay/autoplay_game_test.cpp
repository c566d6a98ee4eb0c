// The automatic player in the real play scene, through the real input path:
// the ship moves by the thumb's travel and never to the thumb, the thumb
// stays on the screen and works one touch phase a frame, the results panel's
// continue button is tapped and the next stage starts, and the same seed
// plays the same game.
#include <cmath>

#include "autoplay/autoplay_fixture.h"
#include "autoplay/autoplayer.h"
#include "game/game_fixture.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "scenes/state_hash.h"

namespace svtest {
namespace {

using sv::Vec2;

// Writes the presses down and hands them to the game.
class TeeSink : public RecordingSink {
 public:
  void Down(Vec2 px) override {
    RecordingSink::Down(px);
    sv::Input::PointerDown(px);
  }
  void Move(Vec2 px) override {
    RecordingSink::Move(px);
    sv::Input::PointerMove(px);
  }
  void Up(Vec2 px) override {
    RecordingSink::Up(px);
    sv::Input::PointerUp(px);
  }
};

class AutoplayGame : public GameTest {
 protected:
  void Start(sv::StoreData store = {}, uint64_t seed = 7) {
    Boot(std::move(store), seed);
    player_ = std::make_unique<sv::autoplay::Autoplayer>(ShippedAutoplayConfig(), sink_);
  }
  void TearDown() override {
    player_.reset();
    GameTest::TearDown();
  }
  // One frame as the headless runner plays it.
  void Frame() {
    player_->Frame(kDt);
    Step();
    ++sink_.frame;
  }
  float UnitsPerPixel() const { return 2 * sv::Camera::main()->orthographicSize / sv::Screen::viewRect().h; }

  TeeSink sink_;
  std::unique_ptr<sv::autoplay::Autoplayer> player_;
};

TEST_F(AutoplayGame, TheShipMovesByTheThumbsTravelAndTheThumbStaysOnScreen) {
  Start();
  const sv::Screen::Rect view = sv::Screen::viewRect();
  int moves = 0, checked = 0, presses = 0;
  float farthest = 0;  // the thumb's greatest distance from the ship, world units
  for (int frame = 0; frame < 60 * 40; ++frame) {
    size_t before = sink_.events.size();
    Vec2 shipBefore = shipObject().position().xy();
    bool steerable = shipObject().activeSelf() && !ship().isStageFinish;
    Frame();
    ASSERT_LE(sink_.events.size() - before, 1u) << "one touch phase a frame";
    if (sink_.events.size() == before) continue;
    const PointerEvent& e = sink_.events.back();
    EXPECT_TRUE(e.px.x >= view.x && e.px.x <= view.x + view.w && e.px.y >= view.y && e.px.y <= view.y + view.h)
        << "the thumb left the screen at frame " << frame;
    if (e.kind == PointerEvent::Down) ++presses;
    if (e.kind != PointerEvent::Move || !steerable || !shipObject().activeSelf()) continue;
    ++moves;
    // The drag's travel, from the thumb's last place.
    const PointerEvent& prev = sink_.events[sink_.events.size() - 2];
    ASSERT_NE(prev.kind, PointerEvent::Up) << "a move follows a press or a move";
    Vec2 travel = (e.px - prev.px) * UnitsPerPixel();
    Vec2 moved = shipObject().position().xy() - shipBefore;
    Vec2 thumb = sv::Camera::main()->ScreenToWorldPoint({e.px.x, e.px.y, 10}).xy();
    farthest = std::max(farthest, (thumb - shipObject().position().xy()).Length());
    // Where the field's edge held the ship back the travel is lost; elsewhere it is the ship's move.
    Vec2 p = shipObject().position().xy();
    if (p.x <= -2.74f || p.x >= 2.64f || p.y <= -5.39f || p.y >= 5.39f) continue;
    ++checked;
    EXPECT_NEAR(moved.x, travel.x, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(moved.y, travel.y, 1e-3f) << "frame " << frame;
  }
  EXPECT_GT(moves, 300) << "the ship was steered";
  EXPECT_GT(checked, 200);
  EXPECT_GE(presses, 1);
  EXPECT_GT(farthest, 0.5f) << "the thumb drags from where it rests, not on the ship";
}

TEST_F(AutoplayGame, TheResultsAreTappedAwayAndTheNextStageStarts) {
  Start();
  QuietClock();
  gm().bossStat = 2;
  gm().StageEndDo();  // the stage is cleared; its results open 4 s later
  ASSERT_EQ(gm().stage, 0);
  for (int frame = 0; frame < 60 * 10 && gm().stage == 0; ++frame) Frame();
  EXPECT_EQ(gm().stage, 1) << "the continue button was tapped";
  bool pressedOnPanel = false;
  for (const PointerEvent& e : sink_.events) pressedOnPanel = pressedOnPanel || e.kind == PointerEvent::Down;
  EXPECT_TRUE(pressedOnPanel);
}

TEST_F(AutoplayGame, TheSameSeedPlaysTheSameGame) {
  auto play = [&](uint64_t seed) {
    Start({}, seed);
    for (int frame = 0; frame < 60 * 30; ++frame) Frame();
    auto hash = GameStateHash();
    auto events = sink_.events.size();
    player_.reset();
    sink_.events.clear();
    sink_.frame = 0;
    GameTest::TearDown();
    return std::make_pair(hash, events);
  };
  auto first = play(11), second = play(11), other = play(12);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.first, other.first) << "another seed, another game";
}

}  // namespace
}  // namespace svtest
