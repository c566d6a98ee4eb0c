// The advertising service front and the providers every build has.
#include "platform/ads.h"

#include <deque>

namespace sv::Ads {

namespace {
// Made on first use and never destroyed, so an event can be posted during static start-up or exit.
std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>>* q = new std::deque<std::function<void()>>();
  return *q;
}

// A rewarded load raises no event and leaves the advert unloaded; an interstitial load reports its
// failure at the next pump.
class NeverFill : public Provider {
 public:
  void Initialize(std::function<void()> done) override { Post(std::move(done)); }
  void LoadRewarded(std::shared_ptr<RewardedAd>, const Request&) override {}
  void ShowRewarded(std::shared_ptr<RewardedAd>) override {}
  void LoadInterstitial(std::shared_ptr<InterstitialAd> ad, const Request&) override {
    // A weak reference keeps the queued event from prolonging the advert's life; once locked, the
    // advert lasts until its handler returns.
    std::weak_ptr<InterstitialAd> w = ad;
    Post([w] {
      if (auto a = w.lock(); a && a->onFailedToLoad) a->onFailedToLoad("No fill");
    });
  }
  void ShowInterstitial(std::shared_ptr<InterstitialAd>) override {}
};

class Instant : public Provider {
 public:
  void Initialize(std::function<void()> done) override { Post(std::move(done)); }
  // Filled before Load returns, since a rewarded advert has no loaded event to wait for.
  void LoadRewarded(std::shared_ptr<RewardedAd> ad, const Request&) override { ad->loaded = true; }
  void ShowRewarded(std::shared_ptr<RewardedAd> ad) override {
    // Showing uses up the fill, so the next advert needs another Load.
    ad->loaded = false;
    std::weak_ptr<RewardedAd> w = ad;
    // The queue runs in order, so the reward comes before the close within one pump. Each event
    // locks afresh: if the reward handler releases the last reference, the close is skipped.
    Post([w] {
      if (auto a = w.lock(); a && a->onEarnedReward) a->onEarnedReward();
    });
    Post([w] {
      if (auto a = w.lock(); a && a->onClosed) a->onClosed();
    });
  }
  void LoadInterstitial(std::shared_ptr<InterstitialAd> ad, const Request&) override {
    std::weak_ptr<InterstitialAd> w = ad;
    Post([w] {
      if (auto a = w.lock()) {
        a->loaded = true;
        if (a->onLoaded) a->onLoaded();
      }
    });
  }
  void ShowInterstitial(std::shared_ptr<InterstitialAd> ad) override {
    ad->loaded = false;
    std::weak_ptr<InterstitialAd> w = ad;
    Post([w] {
      if (auto a = w.lock(); a && a->onOpening) a->onOpening();
    });
    Post([w] {
      if (auto a = w.lock(); a && a->onClosed) a->onClosed();
    });
  }
};

// Starts with a provider in place, so provider() has something to dereference before SetProvider
// is called.
std::unique_ptr<Provider>& Current() {
  static std::unique_ptr<Provider>* p = new std::unique_ptr<Provider>(std::make_unique<NeverFill>());
  return *p;
}
}  // namespace

void RewardedAd::Load(const Request& r) {
  // Must come before the provider call: Instant sets the flag inside LoadRewarded, and clearing it
  // afterwards would lose the fill.
  loaded = false;
  // The provider keeps only weak references in the events it posts.
  provider().LoadRewarded(shared_from_this(), r);
}
void RewardedAd::Show() { provider().ShowRewarded(shared_from_this()); }
void InterstitialAd::Load(const Request& r) {
  loaded = false;
  provider().LoadInterstitial(shared_from_this(), r);
}
void InterstitialAd::Show() {
  provider().ShowInterstitial(shared_from_this());
}

void Initialize(std::function<void()> done) { provider().Initialize(std::move(done)); }
std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) { return std::make_shared<RewardedAd>(unitId); }
std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) {
  return std::make_shared<InterstitialAd>(unitId);
}
// Null falls back to NeverFill. The queue is cleared after the old provider is destroyed, so
// whatever its destructor posts goes too, as does an Initialize callback still waiting.
void SetProvider(std::unique_ptr<Provider> p) {
  Current() = p ? std::move(p) : std::make_unique<NeverFill>();
  Queue().clear();
}
Provider& provider() { return *Current(); }
void Post(std::function<void()> event) { Queue().push_back(std::move(event)); }
void Pump(float unscaledDt) {
  // The provider goes first, so what it posts here is delivered in this same call.
  provider().Pump(unscaledDt);
  if (Queue().empty()) return;  // nearly every frame: moving a deque away costs it a new one
  // Handlers may post while the batch runs; those events join the emptied queue and wait for the
  // next pump. Under Instant, an onClosed that calls Load gets its onLoaded one pump later.
  auto batch = std::move(Queue());
  Queue().clear();
  for (auto& e : batch) e();
}

std::unique_ptr<Provider> MakeNeverFillProvider() { return std::make_unique<NeverFill>(); }
std::unique_ptr<Provider> MakeInstantProvider() { return std::make_unique<Instant>(); }

}  // namespace sv::Ads
