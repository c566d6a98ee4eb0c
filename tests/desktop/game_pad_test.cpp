// A game pad on the desktop, through SDL's virtual joysticks: plugged in
// while the game runs, its stick steers the ship and its A button bombs, a
// vibration rumbles it, and pulled out it lets go of the ship. A pad SDL has
// no layout for steers by its hat. The events go the way the window's loop
// sends them: the pads, the translator, the engine's input, a frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "backends/desktop/event_translator.h"
#include "backends/desktop/game_pads.h"
#include "backends/desktop/pad_rumble.h"
#include "director/game_manager.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/vibration.h"
#include "platform/world.h"
#include "player/player.h"
#include "scenes/boot.h"

namespace sv {
namespace {

struct RumbleLog {
  std::vector<std::pair<Uint16, Uint16>> calls;
};

int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<RumbleLog*>(userdata)->calls.push_back({low, high});
  return 0;
}

class GamePad : public ::testing::Test {
 protected:
  void SetUp() override {
    pads_ = std::make_unique<desktop::GamePads>();
    if (!pads_->ready()) GTEST_SKIP() << "SDL has no game pads here: " << SDL_GetError();
    rumble_ = std::make_unique<desktop::PadRumble>(*pads_);
    Engine::Reset();
    Log::SetSink(Log::Sink::None);
    Log::ClearBuffer();
    Screen::SetSize(540, 960);
    Resources::SetRoot(STARVEIL_SOURCE_RESOURCES);
    Sprites::LoadFolder(Resources::root() + "/sprites");
    Templates::LoadFolder(Resources::root() + "/templates");
    Store::SetMedium(MakeMemoryStore());
    RegisterGame();
    BootGame("GameScene");
    gm_ = GameManager::instance.get();
    ASSERT_TRUE(gm_);
    gm_->spawnEnd = true;  // nothing enters: the ship alone
    Frames(1);
  }
  void TearDown() override {
    for (int index : attached_) SDL_JoystickDetachVirtual(index);
    if (pads_) Frames(1);
    rumble_.reset();
    pads_.reset();
    Engine::Reset();
  }
  // One turn of the window's loop per frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      std::vector<desktop::DesktopAction> actions;
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        pads_->OnEvent(e);
        events_.Translate(e, 540, 960, actions);
      }
      for (const auto& a : actions) desktop::ToEngine(a);
      Engine::Frame(1 / 60.f);
    }
  }
  // A virtual pad; returns its joystick (opened by the test to move it).
  SDL_Joystick* Attach(bool withLayout) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (withLayout) {
      d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      d.naxes = SDL_CONTROLLER_AXIS_MAX;
      d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      d.name = "Starveil test pad";
    } else {
      d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
      d.naxes = 2;
      d.nbuttons = 2;
      d.nhats = 1;
      d.name = "Starveil test stick";
    }
    d.userdata = &rumbles_;
    d.Rumble = RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    if (index < 0) return nullptr;
    attached_.push_back(index);
    EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, withLayout);
    SDL_Joystick* j = SDL_JoystickOpen(index);
    Frames(2);
    return j;
  }
  void Detach(SDL_Joystick* j) {
    const int index = attached_.back();
    attached_.pop_back();
    SDL_JoystickClose(j);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Frames(2);
  }
  Player& ship() const { return *gm_->player.get()->GetComponent<Player>(); }
  Vec3 At() const { return gm_->player.get()->position(); }

  std::unique_ptr<desktop::GamePads> pads_;
  std::unique_ptr<desktop::PadRumble> rumble_;
  desktop::EventTranslator events_;
  std::vector<int> attached_;
  RumbleLog rumbles_;
  GameManager* gm_ = nullptr;
};

TEST_F(GamePad, PluggedInItSteersBombsAndRumblesAndPulledOutItLetsGo) {
  SDL_Joystick* pad = Attach(true);
  ASSERT_TRUE(pad);
  EXPECT_EQ(pads_->count(), 1u);
  EXPECT_TRUE(Log::Contains("Game pad plugged in: Starveil test pad"));

  // Left stick fully right: the ship moves at the scene's speed.
  const Vec3 start = At();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames(10);
  EXPECT_NEAR(At().x - start.x, 1.0f, 0.11f) << "about 10 frames at 6 units a second";
  EXPECT_NEAR(At().y, start.y, 1e-4f);
  // Half-way between the dead zone and full tilt: half the speed (counted once,
  // though SDL reports the pad both as a controller and as a joystick).
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.595f * 32767));
  Frames(1);
  const float from = At().x;
  Frames(10);
  EXPECT_NEAR(At().x - from, 0.5f, 0.01f);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frames(2);
  Vec3 still = At();
  Frames(10);
  EXPECT_EQ(At(), still) << "the stick let go: the ship stays";

  // A at rest in a nearly-centred stick: a bomb, once.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 2000);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  Frames(20);
  EXPECT_EQ(ship().boomCount, 2);
  EXPECT_EQ(At(), still) << "a stick inside its dead zone does not creep";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  Frames(2);

  // A hit's vibration rumbles the pad.
  rumbles_.calls.clear();
  ship().OnVibrate();
  ASSERT_EQ(rumbles_.calls.size(), 1u);
  EXPECT_GT(rumbles_.calls[0].first, 0);

  // Pulled out while pushing up: the ship stops, nothing rumbles any more.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Frames(5);
  EXPECT_GT(At().y, still.y);
  Detach(pad);
  EXPECT_EQ(pads_->count(), 0u);
  still = At();
  Frames(10);
  EXPECT_EQ(At(), still);
  rumbles_.calls.clear();
  ship().OnVibrate();
  EXPECT_TRUE(rumbles_.calls.empty());

  // Plugged in again: it steers and rumbles as before.
  pad = Attach(true);
  ASSERT_TRUE(pad);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Frames(5);
  EXPECT_LT(At().x, still.x);
  ship().OnVibrate();
  EXPECT_EQ(rumbles_.calls.size(), 1u);
  SDL_JoystickClose(pad);
}

TEST_F(GamePad, APadWithoutALayoutSteersByItsHat) {
  SDL_Joystick* stick = Attach(false);
  ASSERT_TRUE(stick);
  EXPECT_EQ(pads_->count(), 1u);
  const Vec3 start = At();
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_UP);
  Frames(10);
  EXPECT_NEAR(At().y - start.y, 1.0f, 0.11f);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
  SDL_JoystickSetVirtualButton(stick, 0, 1);
  Frames(3);
  EXPECT_EQ(ship().boomCount, 2) << "its first button bombs";
  SDL_JoystickClose(stick);
}

}  // namespace
}  // namespace sv
