// The simulated advertising service with the game's own advert card: loads
// fill after a delay, the card counts down over a paused game, a rewarded
// advert pays out only when watched to the end, and taps (through the real
// input path, in screen pixels) reach only the card.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/ad_card.h"
#include "platform/ads.h"
#include "platform/ads_simulated.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/harness.h"

namespace svtest {
namespace {

using nlohmann::json;

// What the game under the card sees: touches, the back key, and a button of
// its own where the card has its close control.
class GameWatcher : public sv::Behaviour {
 public:
  int framesTouched = 0, backKeys = 0, presses = 0, updates = 0;
  void Update() override {
    ++updates;
    if (sv::Input::touchCount() > 0) ++framesTouched;
    if (sv::Input::GetButtonDown("Cancel")) ++backKeys;
  }
  void Pressed() { ++presses; }
  const sv::MethodTable* Methods() const override {
    static const sv::MethodTable t{SV_METHOD(GameWatcher, Pressed)};
    return &t;
  }
};

struct Counts {
  int earned = 0, closed = 0, loaded = 0, failed = 0, opened = 0, left = 0;
  std::string failure;
};

class SimulatedAds : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<Harness>();
    StartGame();
  }
  // A one-button game scene under the simulated service, as a backend starts it.
  void StartGame() {
    sv::Components::Register<GameWatcher>("GameWatcher");
    sv::SceneManager::Register("Game", [] {
      sv::Loader l;
      // The game's own button sits under the card's close control.
      l.Build(json::parse(R"({"name": "Game", "pos": [224, 424, 0], "rect": [100, 100],
                              "image": {}, "button": "@Game.Pressed", "components": {"GameWatcher": {}}})"),
              nullptr);
      l.Resolve();
    });
    sv::Engine::Boot("Game");
    sv::Ads::SimulatedOptions o;
    o.fillDelay = 1;
    o.rewardedSeconds = 5;
    o.interstitialSeconds = 3;
    Use(o);
  }
  void TearDown() override {
    sv::Ads::SetProvider(nullptr);
    harness_.reset();
  }
  void Use(const sv::Ads::SimulatedOptions& o) { sv::Ads::SetProvider(sv::Ads::MakeSimulatedProvider(o)); }

  std::shared_ptr<sv::Ads::RewardedAd> Rewarded() {
    auto ad = sv::Ads::CreateRewarded("unit");
    ad->onEarnedReward = [this] { ++counts.earned; };
    ad->onClosed = [this] { ++counts.closed; };
    ad->Load({});
    return ad;
  }
  std::shared_ptr<sv::Ads::InterstitialAd> Interstitial() {
    auto ad = sv::Ads::CreateInterstitial("unit");
    ad->onLoaded = [this] { ++counts.loaded; };
    ad->onFailedToLoad = [this](const std::string& m) {
      ++counts.failed;
      counts.failure = m;
    };
    ad->onOpening = [this] { ++counts.opened; };
    ad->onClosed = [this] { ++counts.closed; };
    ad->onLeavingApplication = [this] { ++counts.left; };
    ad->Load({});
    return ad;
  }

  void Step(int frames = 1) { harness_->Step(frames); }
  void RunSeconds(float s) { harness_->RunSeconds(s); }

  sv::GameObject* Card() const { return sv::FindObject("AdCard"); }
  sv::GameObject* Part(const char* name) const {
    std::vector<sv::GameObject*> open{Card()};
    while (!open.empty()) {
      sv::GameObject* o = open.back();
      open.pop_back();
      if (!o) continue;
      if (o->name == name) return o;
      for (sv::ObjRef c : o->children()) open.push_back(c.get());
    }
    return nullptr;
  }
  std::string Text(const char* part) const {
    sv::GameObject* o = Part(part);
    sv::UIText* t = o ? o->GetComponent<sv::UIText>() : nullptr;
    return t ? t->text : "(none)";
  }
  GameWatcher& game() const { return *sv::FindObject("Game")->GetComponent<GameWatcher>(); }

  // A tap as a finger makes it: down, a frame, up, a frame.
  void TapCanvas(sv::Vec2 canvas) {
    sv::Vec2 px = sv::UI::CanvasToScreen(canvas);
    sv::Input::PointerDown(px);
    Step();
    sv::Input::PointerUp(px);
    Step();
  }
  void TapPart(const char* name) {
    sv::GameObject* o = Part(name);
    ASSERT_TRUE(o) << name;
    TapCanvas(o->position().xy());
  }
  void Back() {
    sv::Input::BackKey();
    Step();
  }

  std::unique_ptr<Harness> harness_;
  Counts counts;
};

TEST_F(SimulatedAds, LoadsFillAfterTheDelayAndEveryNthOneFailsWhenAskedTo) {
  auto reward = Rewarded();
  auto pop = Interstitial();
  RunSeconds(0.9f);
  EXPECT_FALSE(reward->IsLoaded());
  EXPECT_FALSE(pop->IsLoaded());
  EXPECT_EQ(counts.loaded, 0);
  RunSeconds(0.2f);
  EXPECT_TRUE(reward->IsLoaded());
  EXPECT_TRUE(pop->IsLoaded());
  EXPECT_EQ(counts.loaded, 1);
  EXPECT_EQ(counts.failed, 0);

  sv::Ads::SimulatedOptions o;
  o.failEvery = 2;
  Use(o);
  std::vector<std::shared_ptr<sv::Ads::InterstitialAd>> pops;
  for (int i = 0; i < 3; ++i) pops.push_back(Interstitial());
  RunSeconds(1.1f);
  EXPECT_TRUE(pops[0]->IsLoaded());
  EXPECT_FALSE(pops[1]->IsLoaded());
  EXPECT_TRUE(pops[2]->IsLoaded());
  EXPECT_EQ(counts.loaded, 3);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_EQ(counts.failure, "No fill");
}

// Loads and the countdown run on real time: the game's pause holds neither.
TEST_F(SimulatedAds, LoadsFillWhileTheGameIsPaused) {
  sv::Time::SetTimeScale(0);
  auto reward = Rewarded();
  RunSeconds(1.1f);
  EXPECT_TRUE(reward->IsLoaded());
}

TEST_F(SimulatedAds, ARewardedAdvertCountsDownAndPaysOutOnlyWhenWatchedToTheEnd) {
  auto ad = Rewarded();
  RunSeconds(1.1f);
  ad->Show();
  ASSERT_TRUE(Card());
  EXPECT_FALSE(ad->IsLoaded()) << "an advert serves one showing";
  EXPECT_TRUE(Part("AdMark") && Part("AdMark")->activeInHierarchy()) << "marked as an advert";
  EXPECT_EQ(Text("AdCountdown"), "REWARD IN 5");
  EXPECT_EQ(Text("AdCloseLabel"), "SKIP NOW: NO REWARD");
  RunSeconds(2);
  EXPECT_EQ(Text("AdCountdown"), "REWARD IN 3");
  EXPECT_NEAR(Part("AdTimerFill")->GetComponent<sv::UIImage>()->fillAmount, 0.6f, 0.02f);
  RunSeconds(2.9f);
  EXPECT_EQ(counts.earned, 0);
  RunSeconds(0.2f);
  EXPECT_EQ(counts.earned, 1);
  EXPECT_EQ(counts.closed, 0) << "the card stays until it is closed";
  EXPECT_EQ(Text("AdCountdown"), "REWARD EARNED");
  EXPECT_EQ(Text("AdCloseLabel"), "CLOSE");
  TapPart("AdClose");
  Step();
  EXPECT_EQ(counts.closed, 1);
  EXPECT_EQ(counts.earned, 1);
  EXPECT_FALSE(Card());
}

TEST_F(SimulatedAds, ARewardedAdvertClosedEarlyPaysNothing) {
  struct Case { const char* how; bool back; };
  for (Case c : {Case{"close control", false}, Case{"back key", true}}) {
    counts = {};
    auto ad = Rewarded();
    RunSeconds(1.1f);
    ad->Show();
    RunSeconds(2);
    c.back ? Back() : TapPart("AdClose");
    Step();
    EXPECT_FALSE(Card()) << c.how;
    EXPECT_EQ(counts.closed, 1) << c.how;
    RunSeconds(10);
    EXPECT_EQ(counts.earned, 0) << c.how;
  }
}

TEST_F(SimulatedAds, AnInterstitialClosesOnlyAfterItsCountdown) {
  auto ad = Interstitial();
  RunSeconds(1.1f);
  ad->Show();
  Step();
  EXPECT_EQ(counts.opened, 1);
  EXPECT_EQ(Text("AdCountdown"), "CLOSE IN 3");
  EXPECT_FALSE(Part("AdClose")->activeSelf());
  TapCanvas({224, 424});  // where the close control will be
  Back();
  EXPECT_TRUE(Card());
  EXPECT_EQ(counts.closed, 0);
  TapPart("AdAction");  // the advert's own link
  Step();
  EXPECT_EQ(counts.left, 1);
  EXPECT_TRUE(Card());
  EXPECT_EQ(Text("AdActionText"), "NOT FOR SALE");
  RunSeconds(3);
  ASSERT_TRUE(Part("AdClose")->activeSelf());
  EXPECT_EQ(Text("AdCloseLabel"), "CLOSE");
  TapPart("AdClose");
  Step();
  EXPECT_FALSE(Card());
  EXPECT_EQ(counts.closed, 1);
  EXPECT_EQ(counts.earned, 0);
}

TEST_F(SimulatedAds, TheGameIsPausedUnderTheCardAndGoesOnAtItsOldPaceAfter) {
  sv::Time::SetTimeScale(0.5f);
  auto ad = Rewarded();
  RunSeconds(2.2f);
  ad->Show();
  Step();
  EXPECT_EQ(sv::Time::timeScale(), 0);
  float gameTime = sv::Time::time();
  int updates = game().updates;
  RunSeconds(6);
  EXPECT_EQ(sv::Time::time(), gameTime) << "no game time passes under the card";
  EXPECT_GT(game().updates, updates) << "frames still run (with no time in them)";
  TapPart("AdClose");
  EXPECT_EQ(sv::Time::timeScale(), 0.5f);
  RunSeconds(1);
  EXPECT_NEAR(sv::Time::time() - gameTime, 0.5f, 0.05f);
}

// A cool-down of game time stands still while an advert is on screen.
TEST_F(SimulatedAds, TheCardStretchesAGameTimerByTheTimeItWasUp) {
  float start = sv::Time::time();
  auto ad = Interstitial();
  RunSeconds(1.1f);
  ad->Show();
  RunSeconds(4);
  TapPart("AdClose");
  RunSeconds(1);
  EXPECT_NEAR(sv::Time::time() - start, 1.1f + 1.0f, 0.1f);
}

TEST_F(SimulatedAds, TapsAndTheBackKeyUnderTheCardReachOnlyTheCard) {
  auto ad = Interstitial();
  RunSeconds(1.1f);
  ad->Show();
  Step();
  int touched = game().framesTouched;
  // Drag across the screen, tap the game's button, press back.
  sv::Input::PointerDown(sv::UI::CanvasToScreen({0, 0}));
  Step();
  sv::Input::PointerMove(sv::UI::CanvasToScreen({100, -100}));
  Step();
  sv::Input::PointerUp(sv::UI::CanvasToScreen({100, -100}));
  Step();
  TapCanvas({224, 424});
  Back();
  RunSeconds(3);
  TapPart("AdClose");  // this tap too belongs to the card
  Step();
  ASSERT_FALSE(Card());
  EXPECT_EQ(game().framesTouched, touched);
  EXPECT_EQ(game().backKeys, 0);
  EXPECT_EQ(game().presses, 0);
  // With the card gone the game has its taps and its back key again.
  TapCanvas({224, 424});
  Back();
  EXPECT_EQ(game().presses, 1);
  EXPECT_GT(game().framesTouched, touched);
  EXPECT_EQ(game().backKeys, 1);
}

// A finger already down when the card comes up stays the card's until it
// is lifted, so the ship never jumps when the card goes.
TEST_F(SimulatedAds, AFingerHeldWhenTheCardComesUpStaysHiddenUntilLifted) {
  auto ad = Rewarded();
  RunSeconds(1.1f);
  sv::Input::PointerDown(sv::UI::CanvasToScreen({0, -300}));
  Step();
  ASSERT_EQ(sv::Input::touchCount(), 1);
  ad->Show();
  Step();
  EXPECT_EQ(sv::Input::touchCount(), 0);
  Back();  // closed early, the finger still down
  Step();
  ASSERT_FALSE(Card());
  sv::Input::PointerMove(sv::UI::CanvasToScreen({50, -300}));
  Step();
  EXPECT_EQ(sv::Input::touchCount(), 0);
  sv::Input::PointerUp(sv::UI::CanvasToScreen({50, -300}));
  Step(2);
  sv::Input::PointerDown(sv::UI::CanvasToScreen({0, -300}));
  Step();
  EXPECT_EQ(sv::Input::touchCount(), 1) << "the next touch is the game's";
  EXPECT_EQ(sv::Input::GetTouch(0).phase, sv::TouchPhase::Began);
}

TEST_F(SimulatedAds, NothingShowsUnloadedAndOnlyOneCardAtATime) {
  auto early = Rewarded();
  early->Show();
  Step();
  EXPECT_FALSE(Card());
  EXPECT_EQ(sv::Time::timeScale(), 1);
  RunSeconds(1.1f);
  auto second = Interstitial();
  RunSeconds(1.1f);
  early->Show();
  second->Show();
  Step();
  EXPECT_EQ(sv::Log::Count("Ads: an advert is already on screen"), 1);
  EXPECT_TRUE(second->IsLoaded()) << "the one turned away can be shown later";
  int cards = 0;
  for (sv::GameObject* o : sv::Engine::AllObjects())
    if (o->name == "AdCard") ++cards;
  EXPECT_EQ(cards, 1);
  EXPECT_EQ(counts.opened, 0);
}

// The card is drawn as UI over everything else: the whole canvas covered by
// its background, its tag, product and texts above every other element.
TEST_F(SimulatedAds, TheCardIsDrawnOverEverythingByTheGamesRenderer) {
  auto ad = Rewarded();
  RunSeconds(1.1f);
  ad->Show();
  Step();
  const sv::DrawList& list = sv::CollectDrawList();
  std::set<std::string> pictures;
  int cardLayer = Card()->GetComponent<sv::UIRect>()->layer;
  bool countdownDrawn = false, covered = false;
  int highestOther = -1000000, lowestCard = 1000000;
  for (const sv::DrawUI& e : list.ui) {
    bool ofCard = e.layer >= cardLayer;
    (ofCard ? lowestCard : highestOther) =
        ofCard ? std::min(lowestCard, e.layer) : std::max(highestOther, e.layer);
    if (!ofCard) continue;
    if (e.kind == sv::DrawUI::Image && e.sprite != sv::kNoSprite) pictures.insert(sv::Sprites::Get(e.sprite)->name);
    if (e.kind == sv::DrawUI::Text && *e.text == "REWARD IN 5") countdownDrawn = true;
    if (e.kind == sv::DrawUI::Image && e.size.x >= sv::kCanvasWidth && e.size.y >= sv::kCanvasHeight &&
        e.center.x == 0 && e.center.y == 0 && e.color.a == 1)
      covered = true;
  }
  for (const char* p : {"ad_card_bg", "ad_mark", "ad_close", "ad_product"})
    EXPECT_TRUE(pictures.count(p)) << p << " is not drawn";
  EXPECT_TRUE(countdownDrawn);
  EXPECT_TRUE(covered) << "the card hides the whole game";
  EXPECT_LT(highestOther, lowestCard);
}

// The card belongs to no scene: a scene change under it leaves it up and
// working, so the advert can still be closed.
TEST_F(SimulatedAds, TheCardOutlivesASceneChange) {
  auto ad = Rewarded();
  RunSeconds(1.1f);
  ad->Show();
  sv::SceneManager::LoadScene("Game");
  Step();
  ASSERT_TRUE(Card());
  TapPart("AdClose");
  Step();
  EXPECT_FALSE(Card());
  EXPECT_EQ(counts.closed, 1);
  EXPECT_EQ(sv::Time::timeScale(), 1);
}

// If the world is cleared under the card (a fresh game), nothing of the old
// advert holds the game: no input held back, no reward paid, and the next
// advert of the fresh game shows as usual.
TEST_F(SimulatedAds, AWorldClearedUnderTheCardLetsGoOfTheGame) {
  auto ad = Rewarded();
  RunSeconds(1.1f);
  ad->Show();
  Step();
  ASSERT_TRUE(sv::Input::modal());
  sv::Engine::Reset();
  StartGame();
  Step();
  EXPECT_FALSE(sv::Input::modal());
  EXPECT_EQ(counts.earned, 0);
  ad.reset();
  auto next = Rewarded();
  RunSeconds(1.1f);
  next->Show();
  EXPECT_TRUE(Card()) << "the next advert shows as usual";
}

}  // namespace
}  // namespace svtest
