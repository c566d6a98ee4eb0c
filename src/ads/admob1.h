// The play scene's advert controller: the rewarded advert offered on the
// results panel and the interstitial shown when the player moves on. An
// earned reward reaches the game only as a flag of GlobalData, set on the
// frame after the service reported it.
#pragma once
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/object.h"
#include "platform/ui.h"

class Admob1 : public sv::Behaviour {
 public:
  static sv::Ref<Admob1> instance;

  std::string appID;
  std::string appTestID = "ca-app-pub-3940256099942544~3347511713";
  std::string rewardID;
  std::string rewardTestID = "ca-app-pub-3940256099942544/5224354917";
  std::string popID;
  std::string popTestID = "ca-app-pub-3940256099942544/1033173712";
  std::string deviceID1;
  std::shared_ptr<sv::Ads::RewardedAd> rewardedAd;
  std::shared_ptr<sv::Ads::InterstitialAd> interstitial;
  bool rewarded = false;
  sv::Ref<sv::UIText> tmp;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Load(const sv::Props& p, sv::Loader& l) override;
  const sv::MethodTable* Methods() const override;

  void InitRewardAd();
  void CreateAndLoadRewardedAd();
  void UserChoseToWatchAd();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  void RequestInterstitial();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
  void ShowInterstitial();

 private:
  sv::Ads::Request MakeRequest() const;
  void Subscribe(sv::Ads::RewardedAd& ad);
};
