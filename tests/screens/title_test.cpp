// The title scene as a player meets it: the settings as stored, the title
// track, the main menu's buttons, the settings menu whose changes are stored
// only by OK or the reset, the reset confirmation, and the back key that
// quits from anywhere.
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/player.h"
#include "screens/screens_fixture.h"

namespace svtest {
namespace {

// Score 4200 and power 2 differ from what a reset leaves (0 and 1), so the reset test can tell
// kept progress from cleared.
sv::StoreData Saved(int bgm, int sound, int vib, int stage = 0) {
  sv::StoreData d;
  d.ints = {{"BGM", bgm}, {"Sound", sound}, {"Vib", vib}, {"Stage", stage}, {"Boom", 3}, {"Power", 2}};
  d.floats = {{"Score", 4200}};
  return d;
}

// Works while the settings are hidden too, as FindObject also finds inactive objects. The name
// must belong to a toggle of the booted scene, since neither result is checked for null.
bool IsOn(const std::string& toggle) { return sv::FindObject(toggle)->GetComponent<sv::UIToggle>()->isOn; }

class Title : public ScreenTest {};

TEST_F(Title, StartsWithTheStoredSettingsOnItsTogglesAndPlaysTheTitleTrackWhenMusicIsOn) {
  struct Case {
    const char* what;
    sv::StoreData saved;
    bool bgm, sound, vib;
  };
  // The first case boots with an empty store, where all three settings must come out on. The last
  // has sound and vibration off but music on, so the flags are shown to be read separately.
  for (const Case& c : {Case{"first run", {}, true, true, true}, Case{"music off", Saved(0, 1, 1), false, true, true},
                        Case{"sound and vibration off", Saved(1, 0, 0), true, false, false}}) {
    SCOPED_TRACE(c.what);
    Boot("Title", c.saved);
    EXPECT_EQ(global().flagBGMOn, c.bgm);
    EXPECT_EQ(global().flagSoundOn, c.sound);
    EXPECT_EQ(global().flagVibrationOn, c.vib);
    // Each pair lights exactly one of its two toggles, the one that matches.
    EXPECT_EQ(IsOn("ToggleBGMOn"), c.bgm);
    EXPECT_EQ(IsOn("ToggleBGMOff"), !c.bgm);
    EXPECT_EQ(IsOn("ToggleSoundOn"), c.sound);
    EXPECT_EQ(IsOn("ToggleSoundOff"), !c.sound);
    EXPECT_EQ(IsOn("ToggleVibrationOn"), c.vib);
    EXPECT_EQ(IsOn("ToggleVibrationOff"), !c.vib);
    // Checked straight after Boot, before any Step: the track starts with the scene itself.
    EXPECT_EQ(sv::Audio::playCount("bgm0"), c.bgm ? 1 : 0);
    EXPECT_TRUE(Shown("MainMenuSet"));
    EXPECT_FALSE(Shown("ConfigMenuSet"));
    EXPECT_FALSE(Shown("InitMenuSet"));
    // Ends this case's engine before the next Boot builds one. The framework calls TearDown once
    // more after the test, which is harmless because resetting an empty harness does nothing.
    TearDown();
  }
}

TEST_F(Title, TheStationTurnsBehindTheMenuThirtyDegreesASecond) {
  Boot("Title");
  sv::GameObject* station = sv::FindObject("StationDemo");
  ASSERT_TRUE(station);
  float before = station->angle();
  RunSeconds(2);
  // Two seconds are 120 frames of half a degree each, 60 degrees in all; the tolerance of 1 allows
  // for two frames more or less.
  EXPECT_NEAR(station->angle() - before, 60, 1);
}

TEST_F(Title, AButtonDarkensWhileAFingerRestsOnIt) {
  Boot("Title");
  Step();
  sv::GameObject* start = sv::FindObject("StartButton");
  sv::UIImage* image = start->GetComponent<sv::UIImage>();
  // The colour at rest, read before the press. It also serves for QuitButton below, so the two
  // buttons must share the same resting colour.
  const sv::Color drawn = image->color;
  sv::Vec2 on = sv::UI::CanvasToScreen(start->GetComponent<sv::UIRect>()->center());
  sv::Input::PointerDown(on);
  Step(2);
  EXPECT_LT(image->color.r, drawn.r);
  EXPECT_EQ(sv::FindObject("QuitButton")->GetComponent<sv::UIImage>()->color, drawn) << "only the one under the finger";
  sv::Input::PointerMove(sv::UI::CanvasToScreen({0, 300}));  // slid off: the release presses nothing
  Step(2);
  EXPECT_EQ(image->color, drawn);
  // Released at the point the finger slid to, away from the button. Had the press still counted,
  // the start button would have left the title.
  sv::Input::PointerUp(sv::UI::CanvasToScreen({0, 300}));
  Step(2);
  EXPECT_EQ(Scene(), "Title");
}

TEST_F(Title, StartPlaysFromTheSavedStage) {
  Boot("Title", Saved(1, 1, 1, 4));
  Step();
  Tap("StartButton");
  Step();
  ASSERT_EQ(Scene(), "GameScene");
  // The title has no use for the director here; gm() is read only once the play scene is up.
  ASSERT_TRUE(gm());
  EXPECT_EQ(gm()->stage, 4);
  EXPECT_EQ(gm()->player.get()->GetComponent<Player>()->score, 4200);
  // The settings object came along from the title.
  EXPECT_TRUE(global().flagBGMOn);
}

TEST_F(Title, TheBackKeyQuitsAtOnceFromEveryMenuWithoutStoringAChangedSetting) {
  struct Case {
    const char* what;
    std::vector<const char*> taps;
  };
  // Each row is the path of taps to one menu; an empty path stays on the main menu.
  for (const Case& c : {Case{"main menu", {}}, Case{"settings", {"ConfigButton", "ToggleSoundOff"}},
                        Case{"reset confirmation", {"ConfigButton", "ConfigInitButton"}}}) {
    SCOPED_TRACE(c.what);
    Boot("Title", Saved(1, 1, 1));
    Step();
    for (const char* t : c.taps) Tap(t);
    // Counted after the taps, because opening the reset confirmation itself stores the settings.
    // Only a write caused by the back key would change the number.
    size_t written = writes().saves.size();
    ASSERT_FALSE(sv::Application::quitRequested());
    BackKey();
    EXPECT_TRUE(sv::Application::quitRequested());
    // Each boot clears the log buffer, so the count starts from 0 in every case and 1 means that
    // the quit ran exactly once.
    EXPECT_EQ(sv::Log::Count("ButtonQuit"), 1);
    EXPECT_EQ(writes().saves.size(), written);
    TearDown();
  }
}

TEST_F(Title, QuitButtonLeavesTheGame) {
  Boot("Title");
  Step();
  Tap("QuitButton");
  EXPECT_TRUE(sv::Application::quitRequested());
}

TEST_F(Title, SettingsTakeEffectAtOnceAndAreStoredOnlyByOK) {
  Boot("Title", Saved(1, 1, 1));
  Step();
  Tap("ConfigButton");
  EXPECT_FALSE(Shown("MainMenuSet"));
  EXPECT_TRUE(Shown("ConfigMenuSet"));
  // A baseline, so that only stops caused by the toggles below are counted.
  int stops = sv::Audio::stopCount();
  Tap("ToggleBGMOff");
  Tap("ToggleSoundOff");
  Tap("ToggleVibrationOff");
  EXPECT_FALSE(global().flagBGMOn);
  EXPECT_FALSE(global().flagSoundOn);
  EXPECT_FALSE(global().flagVibrationOn);
  EXPECT_GT(sv::Audio::stopCount(), stops) << "switching music off stops the title track";
  EXPECT_FALSE(IsOn("ToggleBGMOn"));
  EXPECT_TRUE(IsOn("ToggleBGMOff"));
  // Tapping the lit half of a pair again changes nothing.
  Tap("ToggleSoundOff");
  // A toggle that flipped on every tap would have turned sound back on here.
  EXPECT_FALSE(global().flagSoundOn);
  // Also shows that booting the title writes nothing, so the values read after OK can only come
  // from OK.
  EXPECT_TRUE(writes().saves.empty()) << "nothing is stored while the menu is open";
  Tap("ConfigOKButton");
  EXPECT_EQ(StoredSetting("BGM"), 0);
  EXPECT_EQ(StoredSetting("Sound"), 0);
  EXPECT_EQ(StoredSetting("Vib"), 0);
  EXPECT_TRUE(Shown("MainMenuSet"));
  EXPECT_FALSE(Shown("ConfigMenuSet"));
  // Music on again starts the title track.
  int plays = sv::Audio::playCount("bgm0");
  Tap("ConfigButton");
  Tap("ToggleBGMOn");
  EXPECT_TRUE(global().flagBGMOn);
  // Measured against a baseline because the boot has already played the track once.
  EXPECT_EQ(sv::Audio::playCount("bgm0"), plays + 1);
  // The last write is still the one made by OK, with music off, although the flag is on again.
  EXPECT_EQ(StoredSetting("BGM"), 0) << "not stored until OK";
}

TEST_F(Title, TheSettingsMenuShowsTheFlagsAsTheyStandWhenItOpens) {
  Boot("Title", Saved(1, 1, 1));
  Step();
  // Changed elsewhere (in play, say) since the title started.
  global().flagSoundOn = false;
  // The flag was set without touching the toggles, so they agree with it only if opening the menu
  // refreshes them.
  Tap("ConfigButton");
  EXPECT_FALSE(IsOn("ToggleSoundOn"));
  EXPECT_TRUE(IsOn("ToggleSoundOff"));
  EXPECT_TRUE(IsOn("ToggleBGMOn"));
  // Refreshing the toggles switched nothing.
  EXPECT_TRUE(global().flagBGMOn);
  // Setting a toggle from code could run its change handler as a tap does; both flags must come
  // through the refresh as they were.
  EXPECT_FALSE(global().flagSoundOn);
}

TEST_F(Title, TheResetAsksFirstAndStartsAgainFromStageOneOnlyOnYes) {
  Boot("Title", Saved(1, 1, 1, 6));
  Step();
  Tap("ConfigButton");
  Tap("ToggleVibrationOff");
  Tap("ConfigInitButton");
  // Leaving the settings by the reset stores them.
  EXPECT_EQ(StoredSetting("Vib"), 0);
  EXPECT_TRUE(Shown("InitMenuSet"));
  EXPECT_FALSE(Shown("ConfigMenuSet"));
  Tap("InitNoButton");
  EXPECT_TRUE(Shown("MainMenuSet"));
  EXPECT_FALSE(Shown("InitMenuSet"));
  // The write made on leaving the settings carries the progress as well, so 6 is read from a real
  // save; without one LastInt would give -1.
  EXPECT_EQ(writes().LastInt("Stage"), 6) << "no keeps the progress";
  Tap("ConfigButton");
  Tap("ConfigInitButton");
  Tap("InitYesButton");
  EXPECT_TRUE(Shown("MainMenuSet"));
  // The first stage is stored as 0. Boom goes back to 3 and power to 1, not to 0.
  EXPECT_EQ(writes().LastInt("Stage"), 0);
  EXPECT_EQ(writes().LastFloat("Score"), 0);
  EXPECT_EQ(writes().LastInt("Boom"), 3);
  EXPECT_EQ(writes().LastInt("Power"), 1);
  // Starting in the same run shows that the reset also reaches the values play begins with, not
  // just the store, which was loaded with stage 6.
  Tap("StartButton");
  Step();
  ASSERT_EQ(Scene(), "GameScene");
  Player* p = gm()->player.get()->GetComponent<Player>();
  EXPECT_EQ(gm()->stage, 0);
  EXPECT_EQ(p->score, 0);
  EXPECT_EQ(p->boomCount, 3);
  EXPECT_EQ(p->power, 1);
}

}  // namespace
}  // namespace svtest
