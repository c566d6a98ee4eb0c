// The end scene: "GAME OVER" with the score the game ended on, and a tap that
// leads back into the play scene at the saved stage.
#include "game/game_fixture.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace svtest {
namespace {

class EndScene : public GameTest {
 protected:
  void SetUp() override {
    sv::StoreData saved;
    saved.ints = {{"Stage", 2}, {"Power", 1}, {"Boom", 3}};
    saved.floats = {{"Score", 1200}};
    Boot(saved);
    QuietClock();
  }
  const std::string& Scene() { return sv::SceneManager::activeScene(); }
  static sv::UIText* Text(const char* name) { return sv::FindObject(name)->GetComponent<sv::UIText>(); }
  void Tap(sv::Vec2 px) {
    sv::Input::PointerDown(px);
    Step();
    sv::Input::PointerUp(px);
    Step();
  }
};

TEST_F(EndScene, ShowsTheFinalScoreAndATapAfterAMomentPlaysOn) {
  ship().score += 345;  // points of the stage being played
  global().UpdateStageScore(345);
  // The finger is still down from play when the game ends.
  sv::Input::PointerDown({270, 300});
  gm().GotoEndScene();
  Step();
  ASSERT_EQ(Scene(), "EndScene");
  EXPECT_EQ(Text("EndTitle")->text, "GAME OVER");
  EXPECT_EQ(Text("FinalScore")->text, "SCORE 1,545");
  EXPECT_TRUE(sv::Log::Contains("GAME OVER SCORE 1,545"));
  EXPECT_FALSE(sv::FindObject("TapHint")->activeSelf());
  sv::Input::PointerUp({270, 300});  // lifting that finger does not skip the screen
  Step();
  Tap({270, 480});  // nor does a tap before the screen is ready
  EXPECT_EQ(Scene(), "EndScene");
  RunSeconds(1.5f);
  EXPECT_TRUE(sv::FindObject("TapHint")->activeSelf());
  Tap({100, 700});
  Step();
  ASSERT_EQ(Scene(), "GameScene");
  EXPECT_EQ(gm().stage, 2);
  EXPECT_EQ(ship().life, 3);
}

}  // namespace
}  // namespace svtest
