// The game's own menus by keys and pads, as laid out by their scene data:
// the title's main and settings menus walked and used by arrows and Enter,
// the pause key opening the pause menu over a ship the arrows no longer
// steer, and the end menu whose advert button lies a layer above the rest.
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "player/player.h"
#include "screens/screens_fixture.h"

namespace svtest {
namespace {

sv::StoreData Saved() {
  sv::StoreData d;
  d.ints = {{"BGM", 1}, {"Sound", 1}, {"Vib", 1}, {"Stage", 2}, {"Boom", 3}, {"Power", 2}};
  d.floats = {{"Score", 500}};
  return d;
}

class MenuKeys : public ScreenTest {
 protected:
  void Key(sv::Control c) {
    sv::Input::ControlDown(c);
    sv::Input::ControlUp(c);
    Step();
  }
  // The focus after each key, by control name.
  std::vector<std::string> Walk(std::initializer_list<sv::Control> keys) {
    std::vector<std::string> seen;
    for (sv::Control k : keys) {
      Key(k);
      seen.push_back(Focused());
    }
    return seen;
  }
  static std::string Focused() {
    sv::GameObject* o = sv::UI::focused();
    return o ? o->name : "(none)";
  }
  Player& ship() { return *gm()->player.get()->GetComponent<Player>(); }
};

using C = sv::Control;

TEST_F(MenuKeys, TheTitlesMenusWalkedAndUsedByArrowsAndEnter) {
  Boot("Title", Saved());
  Step();
  EXPECT_EQ(Focused(), "(none)") << "before any key, no frame";
  EXPECT_EQ(Walk({C::Confirm, C::Down, C::Down, C::Down, C::Up}),
            (std::vector<std::string>{"StartButton", "ConfigButton", "QuitButton", "StartButton", "QuitButton"}));
  Key(C::Up);
  Key(C::Confirm);  // SETTINGS
  ASSERT_TRUE(Shown("ConfigMenuSet"));
  EXPECT_EQ(Focused(), "ToggleBGMOn") << "the settings open on their first control";
  // Down keeps to the column, right steps to the pair's other half.
  EXPECT_EQ(Walk({C::Down, C::Right, C::Down, C::Down, C::Down, C::Down}),
            (std::vector<std::string>{"ToggleSoundOn", "ToggleSoundOff", "ToggleVibrationOff", "ConfigOKButton",
                                      "ConfigInitButton", "ToggleBGMOn"}));
  Key(C::Down);
  Key(C::Right);
  Key(C::Confirm);  // sound off
  EXPECT_FALSE(global().flagSoundOn);
  EXPECT_TRUE(writes().saves.empty()) << "stored only by OK, as by taps";
  Key(C::Down);
  Key(C::Down);
  ASSERT_EQ(Focused(), "ConfigOKButton");
  Key(C::Confirm);
  EXPECT_EQ(StoredSetting("Sound"), 0);
  ASSERT_TRUE(Shown("MainMenuSet"));
  EXPECT_EQ(Focused(), "StartButton");
  Key(C::Bomb);  // a pad's A in a menu: the focused button
  Step();
  EXPECT_EQ(Scene(), "GameScene");
}

TEST_F(MenuKeys, ThePauseKeyOpensThePauseMenuWhoseKeysThenStopSteeringAndBombing) {
  Boot("GameScene", Saved());
  Step();
  gm()->spawnEnd = true;
  sv::GameObject& shipObject = *gm()->player.get();
  sv::Input::ControlDown(C::Right);  // steering as the pause key goes down
  Step(5);
  Key(C::Pause);
  ASSERT_TRUE(Shown("menuSet")) << "the pause button's own operation";
  EXPECT_EQ(sv::Time::timeScale(), 0);
  EXPECT_EQ(Focused(), "ContinueButton");
  const sv::Vec3 at = shipObject.position();
  Step(10);
  EXPECT_EQ(shipObject.position(), at) << "the held arrow moves nothing under the menu";
  sv::Input::ControlUp(C::Right);
  EXPECT_EQ(Walk({C::Down, C::Down, C::Down}),
            (std::vector<std::string>{"PauseConfigButton", "ExitButton", "ContinueButton"}))
      << "the veil round the menu and the pause button are not among its items";
  Key(C::Bomb);
  EXPECT_FALSE(Shown("menuSet")) << "the bomb key presses CONTINUE";
  EXPECT_EQ(sv::Time::timeScale(), 1);
  EXPECT_EQ(ship().boomCount, 3) << "and drops no bomb";
  Key(C::Pause);
  EXPECT_TRUE(Shown("menuSet"));
  Key(C::Pause);
  EXPECT_FALSE(Shown("menuSet")) << "the pause key closes it again";
  EXPECT_EQ(sv::Time::timeScale(), 1);
  Key(C::Bomb);
  EXPECT_EQ(ship().boomCount, 2) << "in play the bomb key bombs";
}

TEST_F(MenuKeys, TheEndMenusAdvertButtonALayerAboveTheRestIsOneOfItsItems) {
  Boot("GameScene", Saved());
  gm()->spawnEnd = true;
  Key(C::Right);  // a key player
  gm()->GotoEndScene();
  Step();
  ASSERT_EQ(Scene(), "EndScene");
  RunSeconds(3.2f);
  ASSERT_TRUE(Shown("EndMenu"));
  EXPECT_EQ(Focused(), "AdvertButton");
  EXPECT_EQ(Walk({C::Down, C::Down, C::Down, C::Down}),
            (std::vector<std::string>{"PlayAgainButton", "NewGameButton", "QuitButton", "AdvertButton"}));
  Key(C::Down);
  Key(C::Confirm);
  Step();
  EXPECT_EQ(Scene(), "GameScene");
}

}  // namespace
}  // namespace svtest
