// Playing with keys or a pad, through the engine's input as a backend feeds
// it: steering at the scene's steady speed inside the same box as the drag,
// alone and together with a drag, the bomb key, the results panel and the
// advert card by keys, and the same keys giving the same game.
#include "game/game_fixture.h"
#include "platform/ads.h"
#include "platform/ads_simulated.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/state_hash.h"

namespace svtest {
namespace {

class KeySteering : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
  void Hold(std::initializer_list<sv::Control> keys) {
    for (sv::Control k : keys) sv::Input::ControlDown(k);
  }
  void Release(std::initializer_list<sv::Control> keys) {
    for (sv::Control k : keys) sv::Input::ControlUp(k);
  }
  void Tap(sv::Control k) {
    sv::Input::ControlDown(k);
    sv::Input::ControlUp(k);
    Step();
  }
  sv::Vec3 At() const { return shipObject().position(); }
  std::string Focused() const {
    sv::GameObject* o = sv::UI::focused();
    return o ? o->name : "(none)";
  }
  static sv::Vec2 Px(sv::Vec2 world) { return sv::Camera::main()->WorldToScreenPoint(world); }
};

TEST_F(KeySteering, AHeldKeyMovesTheShipAtTheSteadySpeedUntilTheEdge) {
  ASSERT_EQ(ship().axisSpeed, 6) << "the scene's speed, in world units per second";
  ASSERT_EQ(At(), sv::Vec3(0, -3.5f, 0));
  Hold({sv::Control::Right});
  Step(10);
  EXPECT_NEAR(At().x, 1.0f, 1e-4f) << "10 frames at 6 units a second";
  EXPECT_NEAR(At().y, -3.5f, 1e-4f);
  Step(30);
  EXPECT_NEAR(At().x, 2.65f, 1e-4f) << "stopped where a drag stops: 2.9 less half the ship";
  Release({sv::Control::Right});
  Hold({sv::Control::Left});
  Step(1);
  EXPECT_NEAR(At().x, 2.55f, 1e-4f) << "and back at once: nothing owed";
  Release({sv::Control::Left});
  Hold({sv::Control::Down});
  Step(40);
  EXPECT_NEAR(At().y, -5.4f, 1e-4f);
  EXPECT_EQ(At().z, 0);
  Release({sv::Control::Down});
  sv::Vec3 still = At();
  Step(10);
  EXPECT_EQ(At(), still) << "let go, the ship stays";
}

TEST_F(KeySteering, ADiagonalIsNoFasterThanStraightAndAStickSteersByItsTilt) {
  struct Case {
    std::vector<sv::Control> keys;
    sv::Vec2 stick;
    float distance;  // after 10 frames
  } cases[] = {
      {{sv::Control::Up}, {}, 1.0f},
      {{sv::Control::Up, sv::Control::Right}, {}, 1.0f},
      {{}, {0.5f, 0}, 0.5f},
      {{}, {0.6f, 0.8f}, 1.0f},
      {{sv::Control::Left}, {-1, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    shipObject().SetPosition({0, -3.5f, 0});
    for (sv::Control k : c.keys) sv::Input::ControlDown(k);
    sv::Input::SetStick(c.stick);
    Step(10);
    sv::Vec3 d = At() - sv::Vec3(0, -3.5f, 0);
    EXPECT_NEAR(sv::Vec2(d.x, d.y).Length(), c.distance, 1e-4f) << "case " << (&c - cases);
    for (sv::Control k : c.keys) sv::Input::ControlUp(k);
    sv::Input::SetStick({});
    Step();
  }
}

TEST_F(KeySteering, KeysAndADragInTheSameFrameAddUp) {
  sv::Input::PointerDown(Px({-1, 2}));
  Step();
  // The finger moves half a unit right while the up key is held.
  sv::Input::PointerMove(Px({-0.5f, 2}));
  Hold({sv::Control::Up, sv::Control::Right});
  Step();
  const float key = 0.1f * std::sqrt(0.5f);
  EXPECT_NEAR(At().x, 0.5f + key, 1e-4f);
  EXPECT_NEAR(At().y, -3.5f + key, 1e-4f);
  // A still finger and a held key: the key alone.
  Step();
  EXPECT_NEAR(At().x, 0.5f + 2 * key, 1e-4f);
  Release({sv::Control::Up, sv::Control::Right});
  sv::Input::PointerUp(Px({-0.5f, 2}));
  Step(2);
}

TEST_F(KeySteering, NothingMovesWhilePausedOrAfterTheStage) {
  Hold({sv::Control::Right});
  sv::Time::SetTimeScale(0);
  Step(10);
  EXPECT_EQ(At().x, 0);
  sv::Time::SetTimeScale(1);
  ship().isStageFinish = true;
  Step(10);
  EXPECT_EQ(At().x, 0);
  ship().isStageFinish = false;
  Step(1);
  EXPECT_NEAR(At().x, 0.1f, 1e-4f);
}

TEST_F(KeySteering, TheBombKeyBombsOncePerPressNotPerFrameHeld) {
  ASSERT_EQ(ship().boomCount, 3);
  Hold({sv::Control::Bomb});
  Step(45);
  EXPECT_EQ(ship().boomCount, 2);
  EXPECT_TRUE(ship().boomEffect.get()->activeSelf()) << "the bomb button's whole operation";
  Release({sv::Control::Bomb});
  Step();
  Tap(sv::Control::Bomb);
  Tap(sv::Control::Bomb);
  EXPECT_EQ(ship().boomCount, 0);
  EXPECT_FALSE(gm().boomButtonSet.get()->activeSelf());
  Tap(sv::Control::Bomb);  // no button, no bomb: as for a finger
  EXPECT_EQ(ship().boomCount, 0);
}

TEST_F(KeySteering, TheSameKeysGiveTheSameGame) {
  // Round a small square once a second, and one bomb; `shortRight` lets go
  // of the right key early once.
  auto play = [this](int shortRight) {
    TearDown();
    Boot({}, 11);
    using C = sv::Control;
    for (int f = 0; f < 600; ++f) {
      const int t = f % 60;
      for (auto [key, from] : {std::pair{C::Right, 0}, std::pair{C::Up, 15}, std::pair{C::Left, 30},
                               std::pair{C::Down, 45}}) {
        if (t == from) sv::Input::ControlDown(key);
        if (t == from + 10 || (key == C::Right && f == shortRight)) sv::Input::ControlUp(key);
      }
      if (f == 300) sv::Input::ControlDown(C::Bomb);
      if (f == 303) sv::Input::ControlUp(C::Bomb);
      Step();
    }
    return GameStateHash();
  };
  const uint64_t first = play(-1);
  EXPECT_EQ(play(-1), first);
  EXPECT_NE(play(545), first) << "the right key let go sooner once is another game";
}

TEST_F(KeySteering, TheResultsAndTheAdvertCardTakeKeys) {
  sv::Ads::SimulatedOptions o;
  o.fillDelay = 0.5f;
  o.rewardedSeconds = 3;
  sv::Ads::SetProvider(sv::Ads::MakeSimulatedProvider(o));
  sv::SceneManager::LoadScene("GameScene");
  Step();
  QuietClock();
  RunSeconds(1);
  Hold({sv::Control::Right});  // a key player, steering as the stage ends
  Step();
  Release({sv::Control::Right});
  gm().bossStat = 2;
  gm().StageEndDo();
  RunSeconds(4.1f);
  ASSERT_TRUE(gm().achieveMenu.get()->activeSelf());
  EXPECT_EQ(Focused(), "achieveContinue") << "the scene puts continuing first";
  Tap(sv::Control::Up);
  EXPECT_EQ(Focused(), "adButton");
  Tap(sv::Control::Confirm);
  ASSERT_TRUE(sv::FindObject("AdCard")) << "the advert is on screen";
  Step();
  EXPECT_EQ(Focused(), "AdAction") << "the card takes the focus";
  Tap(sv::Control::Up);
  EXPECT_EQ(Focused(), "AdClose");
  Tap(sv::Control::Down);
  Tap(sv::Control::Down);
  EXPECT_EQ(Focused(), "AdClose") << "round the card's two controls, never down to the panel";
  RunSeconds(3.2f);
  Tap(sv::Control::Bomb);  // the pad's A button: presses the focus, bombs nothing
  EXPECT_FALSE(sv::FindObject("AdCard"));
  EXPECT_EQ(ship().boomCount, 3);
  Step(3);
  RunSeconds(1.05f);
  EXPECT_TRUE(gm().RewardMenu.get()->activeSelf()) << "watched to the end: the reward";
  EXPECT_EQ(Focused(), "(none)") << "the reward panel has nothing to press";
}

}  // namespace
}  // namespace svtest
