// The director's side of a lost life: the life icons and `energy`, the
// respawn 2 s later, the death sequence to the end scene once no life is
// left, the game-over panel, and a whole game lost by a ship never steered.
#include "game/game_fixture.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace svtest {
namespace {

class PlayerDeath : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
    ship().isStageFinish = true;  // no volleys in the way
  }
  void PastSafeWindow() {
    RunSeconds(3.1f);
    ASSERT_FALSE(ship().isRespawnTime);
  }
  void Ram() {
    LaunchEnemy("Enemy2", shipObject().position());
    Step(2);
  }
  std::vector<float> IconAlphas() {
    std::vector<float> out;
    for (auto& icon : gm().lifeImage) out.push_back(icon.get()->color.a);
    return out;
  }
  const std::string& Scene() { return sv::SceneManager::activeScene(); }
};

TEST_F(PlayerDeath, LifeIconsShowTheLivesAndEnergyNeverGoesBelowZero) {
  struct Case { int life; std::vector<float> alphas; float energy; };
  for (const Case& c : {Case{3, {1, 1, 1}, 3}, Case{2, {1, 1, 0}, 2}, Case{1, {1, 0, 0}, 1},
                        Case{0, {0, 0, 0}, 0}, Case{-1, {0, 0, 0}, 0}, Case{5, {1, 1, 1}, 5}}) {
    gm().UpdateLifeIcon(c.life);
    EXPECT_EQ(IconAlphas(), c.alphas) << c.life;
    EXPECT_EQ(gm().energy, c.energy) << c.life;
  }
  gm().CheckEnergy(-2);
  EXPECT_EQ(gm().energy, 0);
  gm().CheckEnergy(2);
  EXPECT_EQ(gm().energy, 2);
}

TEST_F(PlayerDeath, ALostLifeBringsTheShipBackTwoSecondsLaterWithThreeBombsAndNoShield) {
  PastSafeWindow();
  gm().BoomTriggerButton();
  ASSERT_EQ(ship().boomCount, 2);
  shipObject().SetPosition({1.5f, 2, 0});
  gm().InitShieldTime();
  sv::GameObject* laser = &LaunchEnemy("Enemy14", {1.5f, 6.6f, 0})->gameObject();
  laser->GetComponent<Enemy>()->laserAttack.get()->SetActive(true);  // a beam gets through the shield
  Step(2);
  laser->SetActive(false);
  ASSERT_FALSE(shipObject().activeSelf());
  EXPECT_EQ(ship().life, 2);
  EXPECT_EQ(IconAlphas(), (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(gm().energy, 2);
  EXPECT_TRUE(gm().boomButtonSet.get()->activeSelf());
  RunSeconds(1.9f);
  EXPECT_FALSE(shipObject().activeSelf());
  EXPECT_TRUE(gm().flagShieldTime);
  RunSeconds(0.2f);
  ASSERT_TRUE(shipObject().activeSelf());
  EXPECT_EQ(shipObject().position(), sv::Vec3(0, -3.5f, 0));
  EXPECT_EQ(ship().boomCount, 3);
  int bombIcons = 0;
  for (auto& icon : gm().boomImage) bombIcons += icon.get()->color.a == 1;
  EXPECT_EQ(bombIcons, 3);
  EXPECT_FALSE(gm().flagShieldTime);
  EXPECT_FALSE(gm().shield.get()->activeSelf());
  EXPECT_TRUE(ship().isRespawnTime);
  EXPECT_EQ(ship().protectCount, 20);
  EXPECT_EQ(gm().playerDieStep, 0);
}

TEST_F(PlayerDeath, TheLastLifeFadesOutFourSecondsLaterAndEndsTheGameThreeAfterThat) {
  ship().life = 1;
  PastSafeWindow();
  Ram();
  EXPECT_EQ(ship().life, 0);
  EXPECT_EQ(gm().energy, 0);
  EXPECT_FALSE(gm().boomButtonSet.get()->activeSelf());
  EXPECT_EQ(IconAlphas(), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(gm().playerDieStep, 1);
  sv::Animator* fade = gm().fadeAnim.get();
  ASSERT_EQ(fade->current(), "In");  // the stage start's fade-in
  RunSeconds(3.9f);
  EXPECT_EQ(fade->current(), "In");
  RunSeconds(0.2f);
  EXPECT_EQ(fade->current(), "Out");
  EXPECT_EQ(gm().playerDieStep, 2);
  EXPECT_FALSE(shipObject().activeSelf());  // no respawn without a life
  EXPECT_EQ(ship().life, 0);
  RunSeconds(2.8f);
  EXPECT_EQ(Scene(), "GameScene");
  RunSeconds(0.2f);
  EXPECT_EQ(Scene(), "EndScene");
  EXPECT_FALSE(GameManager::instance.get());
}

TEST_F(PlayerDeath, AShipLostWithTheBossIsNotBroughtBackAndTheStageEnds) {
  PastSafeWindow();
  Ram();
  gm().bossStat = 2;  // the boss went down meanwhile
  RunSeconds(2.1f);
  EXPECT_FALSE(shipObject().activeSelf());
  EXPECT_EQ(gm().bossStat, 2);
  RunSeconds(2.1f);  // 1 s to the stage end, which waits 1 s more with the ship away
  EXPECT_EQ(gm().bossStat, 3);
  EXPECT_FALSE(shipObject().activeSelf());
  // A respawn that finds no life left does nothing.
  gm().bossStat = 0;
  ship().life = 0;
  gm().RespwanPlayerDo();
  EXPECT_FALSE(shipObject().activeSelf());
}

TEST_F(PlayerDeath, TheGameOverPanelShowsTwoSecondsAfterItIsAskedForAndRetryResumesTheSavedStage) {
  EXPECT_FALSE(gm().CheckGameOver());
  gm().GameOver();
  RunSeconds(1.9f);
  EXPECT_FALSE(gm().CheckGameOver());
  RunSeconds(0.2f);
  EXPECT_TRUE(gm().CheckGameOver());
  gm().stage = 5;
  gm().GameInfoSave();
  ship().life = 1;
  // The panel's button, tapped.
  sv::GameObject* retry = sv::FindObject("RetryButton");
  sv::Vec2 px = sv::UI::CanvasToScreen(retry->GetComponent<sv::UIRect>()->center());
  sv::Input::PointerDown(px);
  Step();
  sv::Input::PointerUp(px);
  Step(2);
  EXPECT_EQ(Scene(), "GameScene");
  EXPECT_EQ(gm().stage, 5);
  EXPECT_EQ(ship().life, 3);
  EXPECT_EQ(gm().energy, 3);
  EXPECT_FALSE(gm().CheckGameOver());
}

// Nobody steers: the ship sits where it starts, and a later stage wears its
// three lives down. The whole road to the end scene runs on its own.
class WholeGame : public GameTest {
 protected:
  const std::string& Scene() { return sv::SceneManager::activeScene(); }
};

TEST_F(WholeGame, AShipNeverSteeredLosesEveryLifeAndTheGameEnds) {
  sv::StoreData saved;
  saved.ints = {{"Stage", 15}, {"Power", 1}, {"Boom", 3}};  // a generated stage: no ship sits it out
  saved.floats = {{"Score", 0}};
  Boot(saved, 3);
  std::vector<int> lives{ship().life};
  float zeroAt = -1;
  int frames = 0;
  while (Scene() == "GameScene" && frames < 60 * 600) {
    Step();
    ++frames;
    GameManager* m = GameManager::instance.get();
    if (!m) break;
    Player& p = ship();
    if (p.life != lives.back()) lives.push_back(p.life);
    if (zeroAt < 0 && m->energy == 0) zeroAt = frames * kDt;
    EXPECT_GE(p.life, 0);
  }
  ASSERT_EQ(Scene(), "EndScene") << "still playing after " << frames / 60 << " s";
  EXPECT_EQ(lives, (std::vector<int>{3, 2, 1, 0}));
  ASSERT_GT(zeroAt, 0);
  // 4 s + 3 s, and a frame at most for each of the three steps of the sequence.
  EXPECT_NEAR(frames * kDt - zeroAt, 7, 3.5f * kDt);
  EXPECT_TRUE(sv::Log::Contains("GAME OVER SCORE"));
}

}  // namespace
}  // namespace svtest
