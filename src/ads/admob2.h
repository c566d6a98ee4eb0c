// The end scene's advert controller: the rewarded advert on the end menu. An
// earned reward reaches the end scene only as a flag of GlobalData, set on
// the frame after the service reported it.
#pragma once
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/object.h"
#include "platform/ui.h"

class Admob2 : public sv::Behaviour {
 public:
  std::string appID;
  std::string appTestID = "ca-app-pub-3940256099942544~3347511713";
  std::string rewardID;
  std::string rewardTestID = "ca-app-pub-3940256099942544/5224354917";
  std::string deviceID1;
  std::shared_ptr<sv::Ads::RewardedAd> rewardedAd;
  bool rewarded = false;
  sv::Ref<sv::UIText> tmp;

  void Awake() override;
  void Update() override;
  void Load(const sv::Props& p, sv::Loader& l) override;
  const sv::MethodTable* Methods() const override;

  void InitRewardAd();
  void CreateAndLoadRewardedAd();
  void UserChoseToWatchAd();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();

 private:
  void Subscribe(sv::Ads::RewardedAd& ad);
};
