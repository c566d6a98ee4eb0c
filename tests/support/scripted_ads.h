// An advertising service the test drives by hand: it writes down every
// initialisation, load and show, and raises each event only when the test
// says so (between frames, as a real service would). Like a real service it
// keeps an advert that is on screen alive until it has closed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace svtest {

struct AdScript {
  struct Load {
    std::string unit, device;
    std::weak_ptr<sv::Ads::RewardedAd> rewarded;
    std::weak_ptr<sv::Ads::InterstitialAd> pop;
  };
  std::vector<std::function<void()>> pendingInits;
  int inits = 0;
  std::vector<Load> rewardedLoads, popLoads;
  std::vector<std::shared_ptr<sv::Ads::RewardedAd>> rewardedShown;
  std::vector<std::shared_ptr<sv::Ads::InterstitialAd>> popShown;

  // Every initialisation asked for so far reports completion.
  void CompleteInit() {
    for (auto& done : pendingInits) sv::Ads::Post(std::move(done));
    pendingInits.clear();
  }
  // The last rewarded advert asked for has loaded (rewarded loads raise no event).
  void FillRewarded() {
    if (auto ad = rewardedLoads.back().rewarded.lock()) ad->loaded = true;
  }
  void FillPop() {
    if (auto ad = popLoads.back().pop.lock()) {
      ad->loaded = true;
      Raise(ad, &sv::Ads::InterstitialAd::onLoaded);
    }
  }
  void FailPop(const std::string& message) {
    if (auto ad = popLoads.back().pop.lock())
      sv::Ads::Post([ad, message] {
        if (ad->onFailedToLoad) ad->onFailedToLoad(message);
      });
  }
  // Events of the advert on screen (the last one shown).
  void Earn() { Raise(rewardedShown.back(), &sv::Ads::RewardedAd::onEarnedReward); }
  void CloseRewarded() { Raise(rewardedShown.back(), &sv::Ads::RewardedAd::onClosed); }
  template <class Fn>
  void RaisePop(Fn sv::Ads::InterstitialAd::*event) { Raise(popShown.back(), event); }
  // An event of the last interstitial asked for, shown or not.
  template <class Fn>
  void RaiseOnLastPop(Fn sv::Ads::InterstitialAd::*event) {
    if (auto ad = popLoads.back().pop.lock()) Raise(ad, event);
  }

  template <class Ad, class Fn>
  static void Raise(std::shared_ptr<Ad> ad, Fn Ad::*event) {
    sv::Ads::Post([ad, event] {
      if (ad.get()->*event) (ad.get()->*event)();
    });
  }
};

class ScriptedAds : public sv::Ads::Provider {
 public:
  explicit ScriptedAds(std::shared_ptr<AdScript> s) : s_(std::move(s)) {}
  void Initialize(std::function<void()> done) override {
    ++s_->inits;
    s_->pendingInits.push_back(std::move(done));
  }
  void LoadRewarded(std::shared_ptr<sv::Ads::RewardedAd> ad, const sv::Ads::Request& r) override {
    s_->rewardedLoads.push_back({ad->unitId, r.testDevice, ad, {}});
  }
  void ShowRewarded(std::shared_ptr<sv::Ads::RewardedAd> ad) override {
    ad->loaded = false;
    s_->rewardedShown.push_back(ad);
  }
  void LoadInterstitial(std::shared_ptr<sv::Ads::InterstitialAd> ad, const sv::Ads::Request& r) override {
    s_->popLoads.push_back({ad->unitId, r.testDevice, {}, ad});
  }
  void ShowInterstitial(std::shared_ptr<sv::Ads::InterstitialAd> ad) override {
    ad->loaded = false;
    s_->popShown.push_back(ad);
  }

 private:
  std::shared_ptr<AdScript> s_;
};

}  // namespace svtest
