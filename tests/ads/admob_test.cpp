// The advert controllers of the play and end scenes against a service the
// test drives by hand: what they ask of the service, how its events reach
// the game (only through GlobalData), and the advert cool-downs.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "ads/admob1.h"
#include "ads/admob2.h"
#include "data/global_data.h"
#include "platform/ads_config.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "scenes/boot.h"
#include "support/harness.h"
#include "support/scripted_ads.h"

namespace svtest {
namespace {

using nlohmann::json;
using Pop = sv::Ads::InterstitialAd;

const char* kRewardTest = "ca-app-pub-3940256099942544/5224354917";
const char* kPopTest = "ca-app-pub-3940256099942544/1033173712";

class AdControllers : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.reset();
    harness_ = std::make_unique<Harness>();
    sv::Ads::SetConfig({});
    script_ = std::make_shared<AdScript>();
    sv::Ads::SetProvider(std::make_unique<ScriptedAds>(script_));
    RegisterGame();
    // Small scenes of their own: nothing else in them reacts to the flags.
    sv::SceneManager::Register("AdsPlay", [this] { Build(play_); });
    sv::SceneManager::Register("AdsEnd", [this] { Build(end_); });
    sv::SceneManager::Register("Empty", [] {});
  }
  void TearDown() override {
    harness_.reset();
    sv::Ads::SetConfig({});
  }

  static void Build(const json& desc) {
    sv::Loader l;
    l.Build(desc, nullptr);
    l.Resolve();
  }
  void BootPlay(json props = json::object()) {
    play_ = {{"name", "Admob"}, {"components", {{"Admob1", props}}}};
    BootGame("AdsPlay");
  }
  void BootEnd(json props = json::object()) {
    end_ = {{"name", "AdmobEnd"}, {"components", {{"Admob2", props}}}};
    BootGame("AdsEnd");
  }
  // The service is up and the first adverts are being loaded.
  void Ready() {
    script_->CompleteInit();
    Step();
  }

  Admob1& play() const { return *Admob1::instance.get(); }
  Admob2& end() const { return *sv::FindObject("AdmobEnd")->GetComponent<Admob2>(); }
  GlobalData& global() const { return *GlobalData::instance.get(); }
  void Step(int frames = 1) { harness_->Step(frames); }
  void RunSeconds(float s) { harness_->RunSeconds(s); }

  // What the results panel does when the player continues.
  void Continue() {
    if (global().flagAdCoolTimePop) return;
    play().ShowInterstitial();
    global().StartCoolTimeMethodPop();
  }

  std::unique_ptr<Harness> harness_;
  std::shared_ptr<AdScript> script_;
  json play_, end_;
};

TEST_F(AdControllers, ThePlaySceneCarriesTheControllerAndStartsTheService) {
  BootGame("GameScene");
  ASSERT_TRUE(Admob1::instance.get());
  EXPECT_EQ(script_->inits, 1);
  Ready();
  EXPECT_EQ(script_->rewardedLoads.size(), 1u);
  EXPECT_EQ(script_->popLoads.size(), 1u);
}

// Both adverts are asked for only once the service reports it is ready.
TEST_F(AdControllers, SceneStartInitialisesThenLoadsBothAdverts) {
  BootPlay();
  EXPECT_EQ(script_->inits, 1);
  Step(3);
  EXPECT_TRUE(script_->rewardedLoads.empty());
  EXPECT_TRUE(script_->popLoads.empty());
  Ready();
  ASSERT_EQ(script_->rewardedLoads.size(), 1u);
  ASSERT_EQ(script_->popLoads.size(), 1u);
  EXPECT_EQ(script_->rewardedLoads[0].rewarded.lock(), play().rewardedAd);
  EXPECT_EQ(script_->popLoads[0].pop.lock(), play().interstitial);
}

// The identifier set on the scene object wins, then the configured
// production one; an empty one means the public test identifier.
TEST_F(AdControllers, IdentifiersComeFromTheObjectThenTheConfigurationThenTheTestIds) {
  struct Case {
    const char* what;
    bool endScene;
    json props;
    sv::Ads::Config config;
    std::string reward, pop, device;
  };
  sv::Ads::Config prod;
  prod.rewardId = "prod-reward";
  prod.rewardEndId = "prod-reward-end";
  prod.interstitialId = "prod-pop";
  prod.testDeviceId = "0123456789ABCDEF0123456789ABCDEF";
  sv::Ads::Config onlyPlay;
  onlyPlay.rewardId = "prod-reward";
  const Case cases[] = {
      {"nothing configured", false, json::object(), {}, kRewardTest, kPopTest, ""},
      {"configured", false, json::object(), prod, "prod-reward", "prod-pop", prod.testDeviceId},
      {"set on the object", false, {{"rewardID", "scene-reward"}, {"popID", "scene-pop"}, {"deviceID1", "DEV"}},
       prod, "scene-reward", "scene-pop", "DEV"},
      {"end scene configured", true, json::object(), prod, "prod-reward-end", "", prod.testDeviceId},
      {"end scene, only the play unit configured", true, json::object(), onlyPlay, kRewardTest, "", ""},
      {"end scene, set on the object", true, {{"rewardID", "scene-end"}}, prod, "scene-end", "", prod.testDeviceId},
  };
  for (const Case& c : cases) {
    SetUp();
    sv::Ads::SetConfig(c.config);
    c.endScene ? BootEnd(c.props) : BootPlay(c.props);
    Ready();
    ASSERT_EQ(script_->rewardedLoads.size(), 1u) << c.what;
    EXPECT_EQ(script_->rewardedLoads[0].unit, c.reward) << c.what;
    EXPECT_EQ(script_->rewardedLoads[0].device, c.device) << c.what;
    if (c.endScene) {
      EXPECT_TRUE(script_->popLoads.empty()) << c.what;
    } else {
      ASSERT_EQ(script_->popLoads.size(), 1u) << c.what;
      EXPECT_EQ(script_->popLoads[0].unit, c.pop) << c.what;
      EXPECT_EQ(script_->popLoads[0].device, c.device) << c.what;
    }
    TearDown();
  }
}

// Before the first rewarded advert has loaded (or even been asked for), the
// button shows nothing and asks for a new one; pressed again once that one
// has loaded, it shows it.
TEST_F(AdControllers, PressingBeforeTheFirstLoadShowsNothingAndStartsANewLoad) {
  for (bool serviceReady : {false, true}) {
    SetUp();
    BootPlay();
    if (serviceReady) Ready();
    size_t loadsBefore = script_->rewardedLoads.size();
    auto first = play().rewardedAd;
    sv::Log::ClearBuffer();
    play().UserChoseToWatchAd();
    EXPECT_EQ(sv::Log::Count("AD button"), 1) << serviceReady;
    EXPECT_TRUE(script_->rewardedShown.empty()) << serviceReady;
    ASSERT_EQ(script_->rewardedLoads.size(), loadsBefore + 1) << serviceReady;
    EXPECT_NE(play().rewardedAd, first) << "a new advert replaces the old one";
    EXPECT_EQ(script_->rewardedLoads.back().unit, kRewardTest);

    script_->FillRewarded();
    play().UserChoseToWatchAd();
    ASSERT_EQ(script_->rewardedShown.size(), 1u) << serviceReady;
    EXPECT_EQ(script_->rewardedShown[0], play().rewardedAd);
    EXPECT_EQ(script_->rewardedLoads.size(), loadsBefore + 1) << "showing asks for nothing new";
    TearDown();
  }
}

TEST_F(AdControllers, AnEarnedRewardBecomesTheGlobalFlagOnTheNextFrameAndACloseLoadsAFreshAdvert) {
  struct Case { bool endScene; };
  for (Case c : {Case{false}, Case{true}}) {
    SetUp();
    c.endScene ? BootEnd() : BootPlay();
    Ready();
    auto watch = [&] { c.endScene ? end().UserChoseToWatchAd() : play().UserChoseToWatchAd(); };
    bool& mine = c.endScene ? global().flagRewardPanelOnEndScene : global().flagRewardPanelOnGameScene;
    bool& other = c.endScene ? global().flagRewardPanelOnGameScene : global().flagRewardPanelOnEndScene;
    script_->FillRewarded();
    watch();
    ASSERT_EQ(script_->rewardedShown.size(), 1u);
    script_->Earn();
    EXPECT_FALSE(mine) << "events arrive between frames";
    Step();
    EXPECT_TRUE(mine) << c.endScene;
    EXPECT_FALSE(other) << c.endScene;
    EXPECT_FALSE(c.endScene ? end().rewarded : play().rewarded) << "handed over once";
    mine = false;  // the scene took it
    size_t loads = script_->rewardedLoads.size();
    auto shown = script_->rewardedShown[0];
    script_->CloseRewarded();
    Step(2);
    EXPECT_FALSE(mine) << "one reward, one flag";
    ASSERT_EQ(script_->rewardedLoads.size(), loads + 1);
    auto fresh = c.endScene ? end().rewardedAd : play().rewardedAd;
    EXPECT_NE(fresh, shown);
    EXPECT_EQ(script_->rewardedLoads.back().rewarded.lock(), fresh);
    EXPECT_FALSE(fresh->IsLoaded());
    TearDown();
  }
}

TEST_F(AdControllers, ClosingARewardedAdvertWithoutTheRewardChangesNothingInTheGame) {
  BootPlay();
  Ready();
  script_->FillRewarded();
  play().UserChoseToWatchAd();
  size_t loads = script_->rewardedLoads.size();
  script_->CloseRewarded();
  Step(3);
  EXPECT_FALSE(play().rewarded);
  EXPECT_FALSE(global().flagRewardPanelOnGameScene);
  EXPECT_FALSE(global().flagAdCoolTime);
  EXPECT_FALSE(global().flagRewardItems);
  EXPECT_EQ(script_->rewardedLoads.size(), loads + 1) << "a fresh advert loads for the next offer";
}

// Each interstitial event writes its line; only a close asks for a new one.
TEST_F(AdControllers, InterstitialEventsAreLoggedAndACloseRequestsANewOne) {
  struct Case {
    const char* line;
    std::function<void(AdScript&)> raise;
    bool newRequest;
  };
  const Case cases[] = {
      {"HandleAdLoaded event received", [](AdScript& s) { s.FillPop(); }, false},
      {"interstitial Failed : No fill", [](AdScript& s) { s.FailPop("No fill"); }, false},
      {"HandleAdOpened event received", [](AdScript& s) { s.RaiseOnLastPop(&Pop::onOpening); }, false},
      {"HandleAdClosed event received", [](AdScript& s) { s.RaiseOnLastPop(&Pop::onClosed); }, true},
      {"HandleAdLeavingApplication event received",
       [](AdScript& s) { s.RaiseOnLastPop(&Pop::onLeavingApplication); }, false},
  };
  for (const Case& c : cases) {
    SetUp();
    BootPlay();
    Ready();
    auto before = play().interstitial;
    sv::Log::ClearBuffer();
    c.raise(*script_);
    Step();
    EXPECT_EQ(sv::Log::Count(c.line), 1) << c.line;
    EXPECT_EQ(sv::Log::Buffer().size(), 1u) << c.line;
    EXPECT_EQ(script_->popLoads.size(), c.newRequest ? 2u : 1u) << c.line;
    EXPECT_EQ(play().interstitial != before, c.newRequest) << c.line;
    if (c.newRequest) {
      EXPECT_EQ(script_->popLoads.back().unit, kPopTest);
    }
    TearDown();
  }
}

TEST_F(AdControllers, ShowInterstitialShowsALoadedOneOrLogsAndRequestsAnother) {
  BootPlay();
  Ready();
  play().ShowInterstitial();
  EXPECT_TRUE(script_->popShown.empty());
  EXPECT_EQ(sv::Log::Count("NOT Loaded Interstitial"), 1);
  ASSERT_EQ(script_->popLoads.size(), 2u);
  script_->FillPop();
  Step();
  sv::Log::ClearBuffer();
  play().ShowInterstitial();
  ASSERT_EQ(script_->popShown.size(), 1u);
  EXPECT_EQ(script_->popShown[0], play().interstitial);
  EXPECT_FALSE(sv::Log::Contains("NOT Loaded Interstitial"));
  EXPECT_EQ(script_->popLoads.size(), 2u);
}

// However the first continue went (an interstitial ready or not), a second
// one within 180 s of game time shows none; after that, one shows again.
TEST_F(AdControllers, ContinuingTwiceWithin180SecondsShowsAtMostOneInterstitial) {
  for (bool firstReady : {true, false}) {
    SetUp();
    BootPlay();
    Ready();
    if (firstReady) {
      script_->FillPop();
      Step();
    }
    Continue();
    EXPECT_EQ(script_->popShown.size(), firstReady ? 1u : 0u);
    EXPECT_TRUE(global().flagAdCoolTimePop) << "the cool-down starts either way";
    if (firstReady) {
      script_->RaisePop(&Pop::onClosed);
      Step();
    }
    script_->FillPop();  // a fresh one is ready well before the next continue
    RunSeconds(100);
    Continue();
    EXPECT_EQ(script_->popShown.size(), firstReady ? 1u : 0u) << firstReady;
    RunSeconds(80.5f);
    EXPECT_FALSE(global().flagAdCoolTimePop);
    Continue();
    EXPECT_EQ(script_->popShown.size(), firstReady ? 2u : 1u) << firstReady;
    TearDown();
  }
}

TEST_F(AdControllers, APauseStretchesBothCoolDownsByItsLength) {
  for (bool pop : {false, true}) {
    SetUp();
    BootPlay();
    bool& flag = pop ? global().flagAdCoolTimePop : global().flagAdCoolTime;
    pop ? global().StartCoolTimeMethodPop() : global().StartCoolTimeMethod();
    RunSeconds(100);
    sv::Time::SetTimeScale(0);
    RunSeconds(60);
    sv::Time::SetTimeScale(1);
    RunSeconds(79.5f);
    EXPECT_TRUE(flag) << pop;
    RunSeconds(1);
    EXPECT_FALSE(flag) << pop;
    TearDown();
  }
}

// A reward earned in the end scene neither starts nor restarts the
// rewarded-advert cool-down of the play scene.
TEST_F(AdControllers, AnEndSceneRewardLeavesTheRewardedCoolDownAsItWas) {
  for (bool running : {false, true}) {
    SetUp();
    BootEnd();
    Ready();
    if (running) {
      global().StartCoolTimeMethod();
      RunSeconds(100);
    }
    script_->FillRewarded();
    end().UserChoseToWatchAd();
    script_->Earn();
    script_->CloseRewarded();
    Step();
    EXPECT_TRUE(global().flagRewardPanelOnEndScene);
    EXPECT_EQ(global().flagAdCoolTime, running);
    EXPECT_EQ(sv::Log::Count("Coroutine Start"), running ? 1 : 0);
    if (running) {
      RunSeconds(79.5f);
      EXPECT_TRUE(global().flagAdCoolTime);
      RunSeconds(1);
      EXPECT_FALSE(global().flagAdCoolTime) << "it ends when it would have ended";
    }
    TearDown();
  }
}

// The service may answer after the controller's scene is gone: its answers
// then change nothing and reach no controller, old or new.
TEST_F(AdControllers, AnswersForAControllerThatIsGoneAreIgnored) {
  BootPlay();
  Ready();
  script_->FillRewarded();
  play().UserChoseToWatchAd();
  sv::ObjRef old = Admob1::instance.object();
  sv::SceneManager::LoadScene("AdsPlay");  // a new controller, its service not yet ready
  Step();
  ASSERT_TRUE(Admob1::instance.get());
  ASSERT_NE(Admob1::instance.object(), old);
  size_t rewardedLoads = script_->rewardedLoads.size(), popLoads = script_->popLoads.size();
  script_->Earn();  // the old controller's advert, still on screen
  script_->CloseRewarded();
  script_->RaiseOnLastPop(&Pop::onClosed);
  Step(2);
  EXPECT_FALSE(play().rewarded);
  EXPECT_FALSE(global().flagRewardPanelOnGameScene);
  EXPECT_EQ(script_->rewardedLoads.size(), rewardedLoads);
  EXPECT_EQ(script_->popLoads.size(), popLoads);

  sv::SceneManager::LoadScene("Empty");  // and gone before its service is ready
  Step();
  EXPECT_FALSE(Admob1::instance.get());
  script_->CompleteInit();
  Step();
  EXPECT_EQ(script_->rewardedLoads.size(), rewardedLoads);
  EXPECT_EQ(script_->popLoads.size(), popLoads);
}

}  // namespace
}  // namespace svtest
