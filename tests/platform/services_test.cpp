// The advertising service's events and device vibration.
#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/vibration.h"
#include "platform/world.h"
#include "support/harness.h"

using namespace sv;

namespace {

// Boots the engine with an empty scene, then checks adverts and vibration through callbacks that
// write to local variables. Advert calls such as Initialize, Load and Show return first, and their
// callbacks come with the next Engine::Frame, so the tests look before and after a frame. The
// provider is global state, which is why TearDown takes it away before resetting the engine.
class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    SceneManager::Register("S", [] {});
    Engine::Boot("S");
  }
  void TearDown() override {
    Ads::SetProvider(nullptr);
    Engine::Reset();
  }
};

TEST_F(Services, AdvertEventsArriveBetweenFramesNotInsideTheCall) {
  Ads::SetProvider(Ads::MakeInstantProvider());
  bool ready = false, earned = false, closed = false;
  Ads::Initialize([&] { ready = true; });
  EXPECT_FALSE(ready);
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(ready);
  auto ad = Ads::CreateRewarded("unit");
  ad->onEarnedReward = [&] { earned = true; };
  ad->onClosed = [&] { closed = true; };
  ad->Load({"test-device"});
  // The advert's state changes at once even though its events wait for a frame, so Show can follow
  // Load directly here.
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(earned);
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(earned);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(ad->IsLoaded()) << "an advert serves one showing";
}

TEST_F(Services, EventsOfAnAdvertThatIsGoneAreDropped) {
  Ads::SetProvider(Ads::MakeInstantProvider());
  int loaded = 0;
  {
    auto pop = Ads::CreateInterstitial("unit");
    // The counter is declared outside the block, so it outlives the advert and a late event would
    // show up as a count.
    pop->onLoaded = [&] { ++loaded; };
    pop->Load({});
  }  // its owner let it go before the event came
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(loaded, 0);
}

TEST_F(Services, NeverFillProviderFailsInterstitialsWithAMessage) {
  std::string why;
  auto pop = Ads::CreateInterstitial("unit");
  pop->onFailedToLoad = [&](const std::string& m) { why = m; };
  pop->Load({});
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(pop->IsLoaded());
  EXPECT_FALSE(why.empty());
  auto reward = Ads::CreateRewarded("unit");
  reward->Load({});
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(reward->IsLoaded());
}

TEST_F(Services, VibrationIsCountedAndHandedToTheBackend) {
  // The count is a running total, so the test compares with its value beforehand instead of
  // expecting 1.
  int before = Vibration::requestCount();
  int lastMs = 0;
  Vibration::SetHandler([&](int ms) { lastMs = ms; });
  Vibration::OneShot(100);
  EXPECT_EQ(Vibration::requestCount(), before + 1);
  EXPECT_EQ(lastMs, 100);
  // The handler holds a reference to the local lastMs, and TearDown does not clear it, so it must
  // be removed before the test returns.
  Vibration::SetHandler(nullptr);
}

}  // namespace
