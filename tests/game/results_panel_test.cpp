// The results of a cleared stage and the reward panel, in the play scene as
// built from its scene data: when the panels open, what they show, the
// blinking advert banner, every way on to the next stage, the interstitial
// cadence, and a rewarded advert watched through the simulated service.
#include <memory>
#include <nlohmann/json.hpp>

#include "ads/admob1.h"
#include "game/game_fixture.h"
#include "platform/ads.h"
#include "platform/ads_simulated.h"
#include "platform/data.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/scripted_ads.h"

namespace svtest {
namespace {

bool Shown(sv::ObjRef ref) {
  sv::GameObject* o = ref.get();
  return o && o->activeInHierarchy();
}

class Results : public GameTest {
 protected:
  void SetUp() override { Start(); }
  void Start(sv::StoreData store = {}) {
    Boot(std::move(store));
    QuietClock();
  }
  // A fresh play scene on another advertising service (the saved progress
  // and GlobalData carry over, as on a real reload).
  void Reload(std::unique_ptr<sv::Ads::Provider> ads) {
    sv::Ads::SetProvider(std::move(ads));
    sv::SceneManager::LoadScene("GameScene");
    Step();
    QuietClock();
  }
  void KillBoss() {
    sv::GameObject* boss = SpawnNow("B", 2);
    ASSERT_TRUE(boss);
    Enemy* e = boss->GetComponent<Enemy>();
    e->OnHit(static_cast<int>(e->health));
  }
  // The stage is cleared now; its results are due 4 s later.
  void ClearStage() {
    gm().bossStat = 2;
    gm().StageEndDo();
  }
  void ClearAndOpen() {
    ClearStage();
    RunSeconds(4.1f);
  }
  std::string Text(sv::Ref<sv::UIText> t) const { return t.get() ? t.get()->text : "(none)"; }
  std::string Banner() const {
    return gm().stageAnim.get()->gameObject().GetComponentInChildren<sv::UIText>()->text;
  }
  // A finger's tap on a control of the scene, through the real input path.
  void Tap(const char* name) {
    sv::GameObject* o = sv::FindObject(name);
    ASSERT_TRUE(o) << name;
    sv::Vec2 px = sv::UI::CanvasToScreen(o->position().xy());
    sv::Input::PointerDown(px);
    Step();
    sv::Input::PointerUp(px);
    Step();
  }
};

TEST_F(Results, EachStageEndOpensItsPanelOnTime) {
  struct Case {
    const char* how;
    float after;       // seconds from the boss's destruction to the panel
    bool coolingDown;  // a rewarded advert was watched less than 180 s ago
  };
  for (Case c : {Case{"ship alive: 5 + 3 + 5 + 4", 17, false}, Case{"ship alive, cooling down", 17, true},
                 Case{"ship gone: 1 + 4", 5, false}, Case{"shield ram: 4", 4, true}}) {
    TearDown();
    Start();
    global().flagAdCoolTime = c.coolingDown;
    std::string how = c.how;
    if (how.rfind("ship gone", 0) == 0) shipObject().SetActive(false);
    if (how.rfind("shield", 0) == 0) {
      ClearStage();
    } else {
      KillBoss();
    }
    RunSeconds(c.after - 0.1f);
    EXPECT_FALSE(Shown(gm().achieveMenu)) << c.how;
    EXPECT_FALSE(Shown(gm().achieveMenuNoAd)) << c.how;
    EXPECT_FALSE(Shown(gm().achieveText)) << c.how;
    RunSeconds(0.2f);
    EXPECT_EQ(Shown(gm().achieveMenu), !c.coolingDown) << c.how;
    EXPECT_EQ(Shown(gm().achieveMenuNoAd), c.coolingDown) << c.how;
    EXPECT_TRUE(Shown(gm().achieveText)) << c.how;
    EXPECT_FALSE(Shown(gm().RewardMenu)) << c.how;
    RunSeconds(60);  // the panel waits for the player
    EXPECT_TRUE(Shown(gm().achieveText)) << c.how;
    EXPECT_EQ(gm().stage, 0) << c.how;
  }
}

TEST_F(Results, ThePanelsShowTheHitRatioWholeAndTheStageScoreGrouped) {
  struct Case {
    int hits, spawns, score;
    const char *ratio, *scoreText;
  };
  for (bool withAd : {true, false}) {
    for (Case c : {Case{34, 40, 1500, "85% (34/40)", "1,500"},
                   Case{999, 1000, 1234567, "99% (999/1000)", "1,234,567"},  // 99.9 drops its fraction
                   Case{5, 4, 0, "125% (5/4)", "0"},                        // hits above spawns
                   Case{0, 0, 999, "0% (0/0)", "999"}}) {
      TearDown();
      Start();
      global().flagAdCoolTime = !withAd;
      ClearStage();
      global().hitEnemyNum = c.hits;
      global().allEnemyNum = c.spawns;
      global().stageScore = c.score;
      RunSeconds(4.1f);
      EXPECT_EQ(Text(withAd ? gm().hitRatioText : gm().hitRatioNoAdText), c.ratio);
      EXPECT_EQ(Text(withAd ? gm().stageScoreText : gm().stageScoreNoAdText), c.scoreText);
    }
  }
}

TEST_F(Results, TheAdvertBannerBlinksFromTheOpeningUntilThePlayerMovesOn) {
  ClearStage();
  for (int frames = 0; !Shown(gm().achieveMenu) && frames < 300; ++frames) Step();
  ASSERT_TRUE(Shown(gm().achieveMenu));
  sv::GameObject* banner = gm().adBG.get();
  ASSERT_TRUE(banner);
  EXPECT_FALSE(banner->activeSelf()) << "hidden at once";
  struct Probe { float at; bool shown; };
  float now = 0;
  for (Probe p : {Probe{0.45f, false}, Probe{0.55f, true}, Probe{0.95f, true}, Probe{1.05f, false},
                  Probe{1.55f, true}, Probe{7.05f, false}, Probe{7.55f, true}}) {
    RunSeconds(p.at - now);
    now = p.at;
    EXPECT_EQ(banner->activeSelf(), p.shown) << "at " << p.at << " s";
  }
  Tap("achieveContinue");
  EXPECT_FALSE(Shown(gm().achieveMenu));
  bool left = banner->activeSelf();
  RunSeconds(3);
  EXPECT_EQ(banner->activeSelf(), left) << "the blinking stopped with the panel";

  // The scene's controls may start and stop it by hand.
  gm().StartMethod();
  EXPECT_FALSE(banner->activeSelf());
  RunSeconds(0.55f);
  EXPECT_TRUE(banner->activeSelf());
  gm().StopMethod();
  RunSeconds(2);
  EXPECT_TRUE(banner->activeSelf());
}

TEST_F(Results, ASecondOpeningDoesNothing) {
  ClearAndOpen();
  sv::GameObject* banner = gm().adBG.get();
  RunSeconds(0.5f);  // the banner is in its shown half
  ASSERT_TRUE(banner->activeSelf());
  global().hitEnemyNum = 7;
  gm().AchieveMenuSet();
  EXPECT_TRUE(banner->activeSelf()) << "the blinking was not started again";
  EXPECT_EQ(Text(gm().hitRatioText), "0% (0/0)") << "nor the texts written again";
}

// A stage end reached twice (a respawn that turned into a second stage end)
// leaves a second opening pending: it must not bring the results back once the
// player has moved on, or close the stage a second time.
TEST_F(Results, ALateSecondOpeningNeitherShowsTheResultsAgainNorSkipsAStage) {
  // The second opening comes due before the next stage has started (1 s), or after (3 s).
  for (float gap : {1.0f, 3.0f}) {
    TearDown();
    Start();
    ClearStage();
    RunSeconds(gap);
    ClearStage();  // the second stage end
    RunSeconds(4.1f - gap);
    ASSERT_TRUE(Shown(gm().achieveMenu)) << gap;
    Tap("achieveContinue");
    RunSeconds(gap + 1);
    EXPECT_FALSE(Shown(gm().achieveMenu)) << gap;
    EXPECT_FALSE(Shown(gm().achieveText)) << gap;
    EXPECT_EQ(gm().stage, 1) << gap;
    EXPECT_EQ(gm().bossStat, 0) << "the next stage runs: " << gap;
    EXPECT_EQ(gm().stageText.get()->text, "STAGE 2") << gap;
  }
}

// A results panel opened while a menu is up (the menus pause the game, so the
// panel's delayed opening is reached directly here) closes the first open
// menu, looked at in the order pause, settings, reset, and lets time run.
TEST_F(Results, AnOpenPauseOrSettingsMenuGivesWayAndTimeRunsAgain) {
  struct Case { sv::ObjRef GameManager::*menu; const char* name; };
  for (Case c : {Case{&GameManager::menuSet, "menuSet"}, Case{&GameManager::ConfigMenuSet, "ConfigMenuSet"},
                 Case{&GameManager::InitMenuSet, "InitMenuSet"}}) {
    for (bool withAd : {true, false}) {
      TearDown();
      Start();
      // Stand-ins for the menus: only their being shown matters here.
      sv::Loader l;
      sv::GameObject* menu = l.Build(nlohmann::json{{"name", c.name}, {"rect", {400, 400}}}, nullptr);
      sv::GameObject* later = l.Build(nlohmann::json{{"name", "InitMenuSet"}, {"rect", {400, 400}}}, nullptr);
      l.Resolve();
      gm().*c.menu = menu->ref();
      if (c.menu != &GameManager::InitMenuSet) gm().InitMenuSet = later->ref();
      global().flagAdCoolTime = !withAd;
      ClearStage();
      sv::Time::SetTimeScale(0);
      withAd ? gm().AchieveMenuSet() : gm().AchieveMenuNoAdSet();
      EXPECT_TRUE(Shown(withAd ? gm().achieveMenu : gm().achieveMenuNoAd)) << c.name;
      EXPECT_FALSE(menu->activeSelf()) << c.name;
      EXPECT_EQ(sv::Time::timeScale(), 1) << c.name;
      if (c.menu != &GameManager::InitMenuSet) {
        EXPECT_TRUE(later->activeSelf()) << "only the first open menu is closed: " << c.name;
      }
    }
  }
  // With no menu open, the time scale is left as it was.
  TearDown();
  Start();
  ClearStage();
  sv::Time::SetTimeScale(0.5f);
  gm().AchieveMenuSet();
  EXPECT_EQ(sv::Time::timeScale(), 0.5f);
}

TEST_F(Results, EveryWayOutLeadsToTheNextStage) {
  struct Case { bool withAd; const char* button; };
  for (Case c : {Case{true, "achieveContinue"}, Case{false, "achieveNoAdContinue"}}) {
    TearDown();
    Start();
    global().flagAdCoolTime = !c.withAd;
    ClearAndOpen();
    Tap(c.button);
    EXPECT_FALSE(Shown(gm().achieveMenu)) << c.button;
    EXPECT_FALSE(Shown(gm().achieveMenuNoAd)) << c.button;
    EXPECT_FALSE(Shown(gm().achieveText)) << c.button;
    EXPECT_EQ(gm().stage, 1) << c.button;
    RunSeconds(1.1f);
    EXPECT_EQ(Banner(), "STAGE 2\nSTART") << c.button;
    EXPECT_TRUE(shipObject().activeSelf()) << c.button;
    EXPECT_EQ(gm().bossStat, 0) << c.button;
  }
}

TEST_F(Results, AfterStage999ComesStageOneFromASavedGame) {
  TearDown();
  Start(sv::StoreData{{{"Stage", 998}, {"Power", 2}}, {{"Score", 1200}}});
  ASSERT_EQ(gm().stage, 998);
  EXPECT_EQ(gm().stageText.get()->text, "STAGE 999");
  ClearAndOpen();
  sv::Log::ClearBuffer();
  Tap("achieveContinue");
  RunSeconds(1.1f);
  EXPECT_EQ(gm().stage, 0);
  EXPECT_EQ(gm().stageText.get()->text, "STAGE 1");
  EXPECT_TRUE(sv::Log::Contains("Fixed Spawn!!!")) << "stage 1's script is read again";
  EXPECT_EQ(sv::Store::GetInt("Stage"), 0);
}

TEST_F(Results, TheWatchdogsForcedChainEndsInTheResultsToo) {
  gm().bossStat = 2;  // destroyed, but nobody called StageEnd
  RunSeconds(15.1f + 3 + 5 + 4);
  EXPECT_EQ(sv::Log::Count("boss die check!!!"), 1);
  EXPECT_TRUE(Shown(gm().achieveMenu));
}

// Continuing shows an interstitial only when none was due in the last 180 s
// of game time, whichever panel the player leaves.
TEST_F(Results, ContinuingShowsAtMostOneInterstitialIn180Seconds) {
  auto script = std::make_shared<AdScript>();
  Reload(std::make_unique<ScriptedAds>(script));
  script->CompleteInit();
  Step();
  auto fillPop = [&] {
    script->FillPop();
    Step();
  };
  auto clearAndContinue = [&](const char* button) {
    ClearAndOpen();
    Tap(button);
    RunSeconds(1.1f);
    QuietClock();
  };
  fillPop();
  ClearAndOpen();
  Tap("achieveContinue");
  const float first = sv::Time::time();
  ASSERT_EQ(script->popShown.size(), 1u);
  EXPECT_TRUE(global().flagAdCoolTimePop);
  script->RaisePop(&sv::Ads::InterstitialAd::onClosed);
  Step();
  fillPop();  // a fresh one is ready long before the next continue
  RunSeconds(1.1f);
  QuietClock();
  RunSeconds(60);
  global().flagAdCoolTime = true;  // this stage ends without the advert offer
  clearAndContinue("achieveNoAdContinue");
  global().flagAdCoolTime = false;
  clearAndContinue("achieveContinue");
  EXPECT_EQ(script->popShown.size(), 1u) << "none within 180 s, from either panel";
  while (global().flagAdCoolTimePop && sv::Time::time() - first < 200) Step();
  EXPECT_NEAR(sv::Time::time() - first, 180, 0.05f);
  clearAndContinue("achieveContinue");
  EXPECT_EQ(script->popShown.size(), 2u) << "after 180 s, one again";
}

// A pause (time scale 0) holds both cool-downs: the results stay without the
// advert offer and continuing shows no interstitial for 180 s of play.
TEST_F(Results, APauseStretchesTheAdvertCoolDowns) {
  auto script = std::make_shared<AdScript>();
  Reload(std::make_unique<ScriptedAds>(script));
  script->CompleteInit();
  Step();
  script->FillPop();
  Step();
  global().StartCoolTimeMethod();     // a reward was just taken
  global().StartCoolTimeMethodPop();  // and an interstitial was due
  RunSeconds(100);
  sv::Time::SetTimeScale(0);
  RunSeconds(60);
  sv::Time::SetTimeScale(1);
  RunSeconds(75.5f);  // 175.5 s of play: still cooling down
  ClearAndOpen();
  EXPECT_TRUE(Shown(gm().achieveMenuNoAd));
  Tap("achieveNoAdContinue");
  EXPECT_TRUE(script->popShown.empty());
  RunSeconds(1.1f);
  QuietClock();
  RunSeconds(0.5f);  // 181 s of play
  ClearAndOpen();
  EXPECT_TRUE(Shown(gm().achieveMenu)) << "the offer is back";
  Tap("achieveContinue");
  EXPECT_EQ(script->popShown.size(), 1u);
}

// The whole road of a reward: the advert button of the results, the
// simulated service's advert card watched to the end and closed with a tap,
// the reward panel, then a next stage whose power-ups last 40 s, and 20 s
// again in the stage after it.
TEST_F(Results, ARewardedAdvertWatchedToTheEndDoublesTheNextStagesPowerUps) {
  sv::Ads::SimulatedOptions o;
  o.fillDelay = 0.5f;
  o.rewardedSeconds = 3;
  o.interstitialSeconds = 2;
  Reload(sv::Ads::MakeSimulatedProvider(o));
  RunSeconds(1);  // the service is up and the first adverts have loaded
  ClearAndOpen();
  ASSERT_TRUE(Shown(gm().achieveMenu));
  sv::Log::ClearBuffer();
  Tap("adButton");
  EXPECT_TRUE(sv::Log::Contains("AD button"));
  ASSERT_TRUE(sv::FindObject("AdCard")) << "the advert is on screen";
  EXPECT_EQ(sv::Time::timeScale(), 0) << "the game waits under it";
  RunSeconds(3.2f);
  Tap("AdClose");
  ASSERT_FALSE(sv::FindObject("AdCard"));
  Step(3);  // the reward reaches the controller, GlobalData, then the director
  EXPECT_TRUE(global().flagAdCoolTime) << "no advert offer for 180 s";
  EXPECT_FALSE(Shown(gm().achieveMenu));
  EXPECT_FALSE(Shown(gm().achieveText));
  EXPECT_FALSE(Shown(gm().RewardMenu));
  RunSeconds(1.05f);
  EXPECT_TRUE(Shown(gm().RewardMenu));
  EXPECT_TRUE(Shown(gm().RewardTitle));
  EXPECT_TRUE(global().flagRewardItems);
  EXPECT_EQ(gm().stage, 0);
  RunSeconds(4);
  EXPECT_FALSE(Shown(gm().RewardMenu));
  EXPECT_FALSE(Shown(gm().RewardTitle));
  EXPECT_EQ(gm().stage, 1);
  RunSeconds(1.1f);
  QuietClock();
  EXPECT_EQ(gm().stageText.get()->text, "STAGE 2");
  EXPECT_EQ(gm().maxLaserBlueTime, 40);
  gm().InitLaserBlueTime();
  RunSeconds(39.9f);
  EXPECT_TRUE(gm().flagLaserBlueTime);
  RunSeconds(0.2f);
  EXPECT_FALSE(gm().flagLaserBlueTime);

  ClearAndOpen();  // the stage after the reward: the offer is still cooling down
  EXPECT_TRUE(Shown(gm().achieveMenuNoAd));
  EXPECT_FALSE(global().flagRewardItems);
  Tap("achieveNoAdContinue");
  ASSERT_TRUE(sv::FindObject("AdCard")) << "the first continue shows an interstitial";
  RunSeconds(2.1f);
  Tap("AdClose");
  ASSERT_FALSE(sv::FindObject("AdCard"));
  RunSeconds(1.1f);
  QuietClock();
  EXPECT_EQ(gm().maxLaserBlueTime, 20);
  EXPECT_EQ(gm().maxShieldTime, 20);
}

}  // namespace
}  // namespace svtest
