// The advertising service: rewarded and interstitial adverts with their events.
//
// A provider serves the adverts. Events reach the game between frames (they
// are queued by the provider and delivered by Ads::Pump at the start of a
// frame). An advert object belongs to whoever created it; when it is gone its
// pending events are dropped.
#pragma once
#include <functional>
#include <memory>
#include <string>

// Adverts are made with CreateRewarded / CreateInterstitial (shared ownership).

namespace sv::Ads {

struct Request {
  std::string testDevice;  // registered test device, from configuration
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  explicit RewardedAd(std::string unit) : unitId(std::move(unit)) {}
  std::string unitId;
  std::function<void()> onEarnedReward;
  std::function<void()> onClosed;
  void Load(const Request& r);
  bool IsLoaded() const { return loaded; }
  void Show();
  bool loaded = false;
  bool showing = false;
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  explicit InterstitialAd(std::string unit) : unitId(std::move(unit)) {}
  std::string unitId;
  std::function<void()> onLoaded;
  std::function<void(const std::string&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onClosed;
  std::function<void()> onLeavingApplication;
  void Load(const Request& r);
  bool IsLoaded() const { return loaded; }
  void Show();
  bool loaded = false;
  bool showing = false;
};

class Provider {
 public:
  virtual ~Provider() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void LoadRewarded(std::shared_ptr<RewardedAd> ad, const Request& r) = 0;
  virtual void ShowRewarded(std::shared_ptr<RewardedAd> ad) = 0;
  virtual void LoadInterstitial(std::shared_ptr<InterstitialAd> ad, const Request& r) = 0;
  virtual void ShowInterstitial(std::shared_ptr<InterstitialAd> ad) = 0;
  virtual void Pump(float /*unscaledDt*/) {}
};

void Initialize(std::function<void()> done);
std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId);
std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
void SetProvider(std::unique_ptr<Provider> p);
Provider& provider();
void Pump(float unscaledDt);
// Queue an event for the next pump; dropped if the advert is gone by then.
void Post(std::function<void()> event);

// Built-in providers.
std::unique_ptr<Provider> MakeNeverFillProvider();
// Fills every request at once; showing an advert earns the reward (rewarded)
// and closes it on the next pump. For tests and the headless game.
std::unique_ptr<Provider> MakeInstantProvider();

}  // namespace sv::Ads
