// The play scene's pause menu: the pause button stops the game, the back key
// opens the menu and lets play go on, both close whatever menu is open; the
// settings under it are stored only by OK or the reset; exit saves first; the
// reset reloads the play scene at stage 1; the stage results keep it shut.
#include <nlohmann/json.hpp>

#include <set>

#include "platform/audio.h"
#include "platform/data.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/player.h"
#include "screens/screens_fixture.h"

namespace svtest {
namespace {

// Stage and power are chosen to differ from what a reset leaves (stage 0, power 1), so a reset
// that did nothing would show.
sv::StoreData Saved(int stage) {
  sv::StoreData d;
  d.ints = {{"BGM", 1}, {"Sound", 1}, {"Vib", 1}, {"Stage", stage}, {"Boom", 3}, {"Power", 2}};
  d.floats = {{"Score", 900}};
  return d;
}

class PauseMenu : public ScreenTest {
 protected:
  // Every test begins in play at stage 3 with one frame run. Tests that need fresh flags or panels
  // for each case call Boot again, which replaces this scene and its record of writes.
  void SetUp() override {
    Boot("GameScene", Saved(3));
    Step();
  }
  Player& ship() { return *gm()->player.get()->GetComponent<Player>(); }
  // Presses what a step names: "back" is the back key, anything else a control.
  void Press(const std::string& what) {
    if (what == "back")
      BackKey();
    else
      Tap(what);
  }
  // Asks for each of the three menus by name, since the settings and the reset confirmation take
  // the pause menu's place instead of lying over it.
  bool AnyMenu() { return Shown("menuSet") || Shown("ConfigMenuSet") || Shown("InitMenuSet"); }
  // A stand-in for a results panel, in its place on the director.
  sv::ObjRef Panel(const char* name) {
    // The object holds nothing but its name. A test assigns the returned reference to one of the
    // director's panel fields, and that is enough for the panel to count as open.
    sv::Loader l;
    sv::GameObject* o = l.Build(nlohmann::json{{"name", name}}, nullptr);
    l.Resolve();
    return o->ref();
  }
};

TEST_F(PauseMenu, OpensAndClosesByThePauseButtonTheBackKeyAndContinueWithTheirTimeScales) {
  struct Case {
    std::vector<std::string> open;  // presses that lead to the menu
    const char* menu;               // the menu then shown
    float scale;                    // the time scale then
    std::string close;
  };
  // All cases run in one scene, one after another, so each must end with no menu and a time scale
  // of 1 for the next to start right. The scale follows from the first press alone: 0 after
  // PauseButton, 1 after the back key, and the settings and the confirmation keep it.
  for (const Case& c : {
           Case{{"PauseButton"}, "menuSet", 0, "PauseButton"},
           Case{{"PauseButton"}, "menuSet", 0, "back"},
           Case{{"PauseButton"}, "menuSet", 0, "ContinueButton"},
           Case{{"back"}, "menuSet", 1, "back"},
           Case{{"back"}, "menuSet", 1, "PauseButton"},
           Case{{"back"}, "menuSet", 1, "ContinueButton"},
           Case{{"PauseButton", "PauseConfigButton"}, "ConfigMenuSet", 0, "PauseButton"},
           Case{{"PauseButton", "PauseConfigButton"}, "ConfigMenuSet", 0, "back"},
           Case{{"back", "PauseConfigButton"}, "ConfigMenuSet", 1, "back"},
           Case{{"PauseButton", "PauseConfigButton", "ConfigInitButton"}, "InitMenuSet", 0, "PauseButton"},
           Case{{"PauseButton", "PauseConfigButton", "ConfigInitButton"}, "InitMenuSet", 0, "back"},
           Case{{"back", "PauseConfigButton", "ConfigInitButton"}, "InitMenuSet", 1, "PauseButton"},
       }) {
    std::string what = c.open.back() + " then " + c.close;
    SCOPED_TRACE(what);
    ASSERT_FALSE(AnyMenu());
    for (const std::string& p : c.open) Press(p);
    EXPECT_TRUE(Shown(c.menu));
    EXPECT_EQ(sv::Time::timeScale(), c.scale);
    // Stopped, the game's clock stands; opened by the back key, play goes on.
    float before = sv::Time::time();
    Step(10);
    // Compares two truths: at scale 0 the clock must not have moved over the ten frames, at scale
    // 1 it must have.
    EXPECT_EQ(sv::Time::time() > before, c.scale > 0);
    // One press leads from any depth straight back to play; closing the confirmation does not stop
    // at the settings or the pause menu.
    Press(c.close);
    EXPECT_FALSE(AnyMenu());
    EXPECT_EQ(sv::Time::timeScale(), 1);
  }
}

TEST_F(PauseMenu, SettingsChangedUnderItAreKeptForTheRunButStoredOnlyByOKOrTheReset) {
  struct Case {
    std::string leave;
    int stored;  // "Sound" in the store afterwards
    const char* then;
  };
  // StoredSetting gives -1 when nothing was written, so a 1 also shows that the run did write the
  // store, with the old value. The two ways that store the change give 0.
  for (const Case& c : {Case{"PauseButton", 1, nullptr}, Case{"back", 1, nullptr},
                        Case{"ConfigOKButton", 0, "menuSet"}, Case{"ConfigInitButton", 0, "InitMenuSet"}}) {
    SCOPED_TRACE(c.leave);
    // The flag switched off here outlasts the menu, so each case needs a new boot to start with
    // sound on.
    Boot("GameScene", Saved(3));
    Step();
    Tap("PauseButton");
    Tap("PauseConfigButton");
    // Counted just before the tap, so that stops from the boot or from opening the menus do not
    // pass for the toggle's.
    int stops = sv::Audio::stopCount();
    Tap("ToggleSoundOff");
    EXPECT_FALSE(global().flagSoundOn) << "at once";
    EXPECT_GT(sv::Audio::stopCount(), stops) << "in play, sounds that sound stop with the setting";
    Press(c.leave);
    EXPECT_FALSE(global().flagSoundOn) << "kept for the rest of the run";
    EXPECT_EQ(StoredSetting("Sound"), c.stored);
    if (c.then) {
      EXPECT_TRUE(Shown(c.then));
    }
  }
}

TEST_F(PauseMenu, MusicSwitchedOnInPlayStartsOneOfThePlaySceneTracksAtRandom) {
  Tap("PauseButton");
  Tap("PauseConfigButton");
  std::set<int> tracks;
  // With three equally likely tracks, twenty draws would all agree about once in a billion runs (3
  // to the power of -19), and Boot's default seed of 7 is the same in every run.
  for (int i = 0; i < 20; ++i) {
    Tap("ToggleBGMOff");
    EXPECT_FALSE(global().flagBGMOn);
    Tap("ToggleBGMOn");
    EXPECT_TRUE(global().flagBGMOn);
    EXPECT_GE(gm()->numberBGM, 0);
    EXPECT_LT(gm()->numberBGM, 3);
    tracks.insert(gm()->numberBGM);
  }
  EXPECT_GE(tracks.size(), 2u) << "the track is drawn anew each time";
  EXPECT_EQ(sv::Audio::playCount("bgm0"), 0) << "the title track is not among the play scene's";
}

TEST_F(PauseMenu, ExitSavesTheProgressThenQuits) {
  // Stage 5 and score 12345 differ from the booted 3 and 900, so writing back the loaded values
  // would fail.
  gm()->stage = 5;
  ship().score = 12345;
  ship().power = 2;
  Tap("PauseButton");
  // Taken once the menu is open, so that only writes made by the exit count. The local name hides
  // the method, hence this-> below.
  size_t writes = this->writes().saves.size();
  Tap("ExitButton");
  EXPECT_TRUE(sv::Application::quitRequested());
  EXPECT_EQ(sv::Time::timeScale(), 1);
  ASSERT_GT(this->writes().saves.size(), writes);
  EXPECT_EQ(this->writes().LastInt("Stage"), 5);
  EXPECT_EQ(this->writes().LastFloat("Score"), 12345);
  EXPECT_EQ(this->writes().LastInt("Power"), 2);
}

TEST_F(PauseMenu, TheResetReloadsThePlaySceneAtStageOneRunningOrGoesBackToThePauseMenu) {
  ship().score = 5000;
  Tap("PauseButton");
  Tap("PauseConfigButton");
  Tap("ConfigInitButton");
  Tap("InitNoButton");
  EXPECT_TRUE(Shown("menuSet"));
  EXPECT_EQ(sv::Time::timeScale(), 0) << "still paused";
  EXPECT_EQ(gm()->stage, 3);
  Tap("PauseConfigButton");
  Tap("ConfigInitButton");
  // The scene's name is GameScene before and after the reload, so only a changed director object
  // shows that the scene was built anew.
  sv::ObjRef before = gm()->objectRef();
  Tap("InitYesButton");
  Step();
  ASSERT_EQ(Scene(), "GameScene");
  ASSERT_FALSE(before == gm()->objectRef()) << "a new play scene";
  // Stages count from 0, so stage one is stored and held as 0.
  EXPECT_EQ(gm()->stage, 0);
  EXPECT_EQ(ship().score, 0);
  EXPECT_EQ(ship().boomCount, 3);
  EXPECT_EQ(ship().power, 1);
  EXPECT_EQ(sv::Time::timeScale(), 1);
  EXPECT_FALSE(AnyMenu());
  EXPECT_EQ(writes().LastInt("Stage"), 0);
}

TEST_F(PauseMenu, TheStageResultsKeepItShutExceptThePauseButtonOverTheResultsWithoutTheAdvert) {
  struct Case {
    const char* panel;
    bool pauseOpens, backOpens;
  };
  // The back key is tried first. It opens nothing in any row, so the tap on the pause button meets
  // a closed menu and can only open it, not close it.
  for (Case c : {Case{"achieveMenu", false, false}, Case{"RewardMenu", false, false},
                 Case{"achieveMenuNoAd", true, false}}) {
    SCOPED_TRACE(c.panel);
    Boot("GameScene", Saved(3));
    Step();
    sv::ObjRef panel = Panel(c.panel);
    // Only the field under test gets the panel; a new boot for each case keeps the previous one
    // out.
    if (std::string(c.panel) == "achieveMenu") gm()->achieveMenu = panel;
    if (std::string(c.panel) == "RewardMenu") gm()->RewardMenu = panel;
    if (std::string(c.panel) == "achieveMenuNoAd") gm()->achieveMenuNoAd = panel;
    BackKey();
    EXPECT_EQ(Shown("menuSet"), c.backOpens);
    Tap("PauseButton");
    EXPECT_EQ(Shown("menuSet"), c.pauseOpens);
    EXPECT_EQ(sv::Time::timeScale(), c.pauseOpens ? 0 : 1);
  }
}

TEST_F(PauseMenu, NothingUnderTheMenuIsPressedThroughIt) {
  int bombs = ship().boomCount;
  Tap("PauseButton");
  // The bomb button stays active under the menu, so Tap finds it and presses at its middle; the
  // press has to be stopped by what lies above. The count goes 3, 3, then 2 after CONTINUE.
  Tap("BoomButton");
  EXPECT_EQ(ship().boomCount, bombs);
  Tap("ContinueButton");
  Tap("BoomButton");
  EXPECT_EQ(ship().boomCount, bombs - 1) << "once the menu is closed the bomb button works";
}

}  // namespace
}  // namespace svtest
