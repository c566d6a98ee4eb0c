// The end scene after a game over: the score and stage the game ended on,
// the title at 1.5 s and the menu at 3 s, its ways back into play, the
// rewarded advert that leads into play with 40 s power-ups, and the back key.
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/player.h"
#include "screens/screens_fixture.h"

namespace svtest {
namespace {

// The stage counts from 0, so a saved 2 is the third stage and reads "STAGE 3" on screen. The
// three switches are on.
sv::StoreData Saved(int stage, float score) {
  sv::StoreData d;
  d.ints = {{"BGM", 1}, {"Sound", 1}, {"Vib", 1}, {"Stage", stage}, {"Boom", 3}, {"Power", 2}};
  d.floats = {{"Score", score}};
  return d;
}

// Returns a reference into the live component, so read it before the scene changes. The object has
// to exist, since the lookup is not checked.
const std::string& Text(const char* name) { return sv::FindObject(name)->GetComponent<sv::UIText>()->text; }

class EndScene : public ScreenTest {
 protected:
  // A game lost in its third stage, 345 points into it.
  void LoseAGame() {
    // Starts from a saved score of 1200 and adds 345 both to the ship's score and to the stage's
    // tally. The saved data is not touched here, which is why Play Again later returns to 1200.
    Boot("GameScene", Saved(2, 1200));
    gm()->spawnEnd = true;
    gm()->player.get()->GetComponent<Player>()->score += 345;
    global().UpdateStageScore(345);
    gm()->GotoEndScene();
    Step();
    ASSERT_EQ(Scene(), "EndScene");
  }
  // Looked up on each call, so after a restart it gives the new game's ship and not the lost one.
  Player& ship() { return *gm()->player.get()->GetComponent<Player>(); }
};

TEST_F(EndScene, ShowsTheScoreAndStageTheGameEndedOnWithTheTitleAt1_5sAndTheMenuAt3s) {
  LoseAGame();
  // 1200 saved plus 345 from the lost stage.
  EXPECT_EQ(Text("FinalScore"), "1,545");
  EXPECT_EQ(Text("FinalStage"), "STAGE 3");
  EXPECT_TRUE(sv::Log::Contains("GAME OVER SCORE 1,545"));
  EXPECT_GE(sv::Audio::playCount("bgm0"), 1) << "the end scene plays the title track";
  struct Moment {
    float at;
    bool title, menu;
  };
  float now = 0;
  for (Moment m : {Moment{1.4f, false, false}, Moment{1.6f, true, false}, Moment{2.9f, true, false},
                   Moment{3.1f, true, true}, Moment{20, true, true}}) {
    // The moments count from the start of the end scene, so each round runs only the difference,
    // such as 0.2 s from 1.4 to 1.6. Staying 0.1 s clear of the switches at 1.5 and 3 s leaves
    // room for frame rounding.
    RunSeconds(m.at - now);
    now = m.at;
    EXPECT_EQ(Shown("EndTitle"), m.title) << m.at << " s";
    EXPECT_EQ(Shown("EndMenu"), m.menu) << m.at << " s";
    EXPECT_FALSE(Shown("RewardMenu"));
  }
  EXPECT_EQ(Scene(), "EndScene") << "the end scene waits for the player";
}

TEST_F(EndScene, AFingerStillDownFromPlayPressesNothing) {
  Boot("GameScene", Saved(2, 1200));
  gm()->spawnEnd = true;
  // The finger goes down during play, at the place where the Play Again button will appear, so the
  // button never gets the start of a press.
  sv::Vec2 onPlayAgain = sv::UI::CanvasToScreen({0, -170});
  sv::Input::PointerDown(onPlayAgain);
  Step();
  gm()->GotoEndScene();
  Step();
  RunSeconds(3.5f);
  ASSERT_TRUE(Shown("EndMenu"));
  sv::Input::PointerUp(onPlayAgain);  // lifted over the button once the menu is up
  // The second frame gives a wrongly started scene change time to show.
  Step(2);
  EXPECT_EQ(Scene(), "EndScene");
}

TEST_F(EndScene, PlayAgainGoesOnFromTheSavedStageAndNewGameFromStageOne) {
  struct Case {
    const char* button;
    int stage;
    float score;
    int power;
  };
  // Play Again restores the saved stage, score and power, without the 345 points of the lost
  // stage. New Game resets those three, with power at 1, but the bombs remain 3 in both cases.
  for (Case c : {Case{"PlayAgainButton", 2, 1200, 2}, Case{"NewGameButton", 0, 0, 1}}) {
    SCOPED_TRACE(c.button);
    LoseAGame();
    RunSeconds(3.1f);
    Tap(c.button);
    Step();
    ASSERT_EQ(Scene(), "GameScene");
    EXPECT_EQ(gm()->stage, c.stage);
    EXPECT_EQ(ship().score, c.score);
    EXPECT_EQ(ship().boomCount, 3);
    EXPECT_EQ(ship().power, c.power);
    EXPECT_EQ(ship().life, 3);
    EXPECT_EQ(gm()->maxLaserBlueTime, 20) << "no reward without an advert";
    // Ends this round by hand so that the next one can boot again. The test framework calls
    // TearDown once more after the body, so it has to bear a second call.
    TearDown();
  }
}

TEST_F(EndScene, QuitButtonLeavesTheGame) {
  LoseAGame();
  RunSeconds(3.1f);
  Tap("QuitButton");
  EXPECT_TRUE(sv::Application::quitRequested());
}

TEST_F(EndScene, ARewardEarnedInPlayIsNotCarriedIntoTheNextGame) {
  Boot("GameScene", Saved(2, 1200));
  gm()->spawnEnd = true;
  gm()->GotoEndScene();
  // Set again after the play scene let go of it, as a late reward would.
  global().flagRewardItems = true;
  global().flagRewardPanelOnEndScene = true;
  Step();
  ASSERT_EQ(Scene(), "EndScene");
  // Entering the end scene clears both flags. The 8 seconds that follow are far more than the
  // panel would need to appear.
  EXPECT_FALSE(global().flagRewardItems);
  EXPECT_FALSE(global().flagRewardPanelOnEndScene);
  RunSeconds(8);
  EXPECT_FALSE(Shown("RewardMenu"));
}

TEST_F(EndScene, TheBackKeyQuitsBeforeTheMenuShowsAndOnTheMenu) {
  // One wait ends before the title shows, the other after the menu is up. The log must hold
  // exactly one quit in each round, so it has to start empty both times.
  for (float wait : {0.5f, 4.f}) {
    SCOPED_TRACE(wait);
    LoseAGame();
    RunSeconds(wait);
    BackKey();
    EXPECT_TRUE(sv::Application::quitRequested());
    EXPECT_EQ(sv::Log::Count("ButtonQuit"), 1);
    TearDown();
  }
}

TEST_F(EndScene, AWatchedAdvertShowsTheRewardAndLeadsIntoPlayWith40sPowerUps) {
  // The scripted adverts go in before the game boots. From here on the test plays the advert
  // service itself, in order: ready, loaded, shown, earned, closed.
  std::shared_ptr<AdScript> ads = UseScriptedAds();
  LoseAGame();
  ads->CompleteInit();
  Step();
  ASSERT_EQ(ads->rewardedLoads.size(), 1u);
  ads->FillRewarded();
  RunSeconds(3.1f);
  Tap("AdvertButton");
  ASSERT_EQ(ads->rewardedShown.size(), 1u);
  EXPECT_TRUE(Shown("EndMenu")) << "nothing changes before the reward is earned";
  ads->Earn();
  ads->CloseRewarded();
  Step(2);
  EXPECT_FALSE(Shown("EndTitle"));
  EXPECT_FALSE(Shown("EndMenu"));
  EXPECT_TRUE(global().flagRewardItems);
  EXPECT_FALSE(global().flagAdCoolTime) << "the end scene starts no advert cool-down";
  // Together with the next run this brackets the panel's appearance at about 1 s after the advert
  // closes.
  RunSeconds(0.9f);
  EXPECT_FALSE(Shown("RewardMenu"));
  RunSeconds(0.2f);
  EXPECT_TRUE(Shown("RewardMenu"));
  EXPECT_TRUE(Shown("RewardTitle"));
  // While the reward shows, the back key does nothing: the panel leads on by itself.
  BackKey();
  EXPECT_FALSE(sv::Application::quitRequested());
  // 6.9 s have now passed since the advert closed, and the end scene is still there; at 7.2 s play
  // has begun. The panel therefore stays for about 6 s.
  RunSeconds(5.8f);
  EXPECT_EQ(Scene(), "EndScene");
  RunSeconds(0.3f);
  ASSERT_EQ(Scene(), "GameScene");
  // Play goes on from the saved stage, with each power-up lasting 40 s, where Play Again without
  // an advert leaves the blue laser at 20.
  EXPECT_EQ(gm()->stage, 2);
  EXPECT_EQ(gm()->maxLaserBlueTime, 40);
  EXPECT_EQ(gm()->maxLaserRedTime, 40);
  EXPECT_EQ(gm()->maxShieldTime, 40);
}

}  // namespace
}  // namespace svtest
