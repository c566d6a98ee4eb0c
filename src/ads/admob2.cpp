/*
 * Runs a single rewarded advert from request to reward, replacing it with a fresh one each time it
 * closes. Awake picks the identifiers and initialises the service, whose callback makes the first
 * request. The earned-reward handler only raises a flag, and the next Update hands it to
 * GlobalData.
 */
#include "ads/admob2.h"

#include "ads/ad_identifiers.h"
#include "data/global_data.h"
#include "platform/ads_config.h"
#include "platform/data.h"
#include "platform/log.h"

void Admob2::Load(const sv::Props& p, sv::Loader& l) {
  appID = p.Str("appID");
  appTestID = p.Str("appTestID", appTestID);
  rewardID = p.Str("rewardID");
  rewardTestID = p.Str("rewardTestID", rewardTestID);
  deviceID1 = p.Str("deviceID1");
  l.Comp(tmp, p, "tmp");
}

void Admob2::Awake() {
  const sv::Ads::Config& c = sv::Ads::config();
  // The identifiers are settled before Initialize, because its callback creates an advert from
  // rewardID.
  appID = PickAdIdentifier(appID, c.appId, appTestID);
  rewardID = PickAdIdentifier(rewardID, c.rewardEndId, rewardTestID);
  if (deviceID1.empty()) deviceID1 = c.testDeviceId;
  // The service may report back after the end scene is gone.
  sv::Ads::Initialize([self = sv::Ref<Admob2>(this)] {
    if (Admob2* a = self.get()) a->InitRewardAd();
  });
}

void Admob2::Subscribe(sv::Ads::RewardedAd& ad) {
  sv::Ref<Admob2> self(this);
  ad.onEarnedReward = [self] {
    if (Admob2* a = self.get()) a->HandleUserEarnedReward();
  };
  ad.onClosed = [self] {
    if (Admob2* a = self.get()) a->HandleRewardedAdClosed();
  };
}

void Admob2::InitRewardAd() {
  rewardedAd = sv::Ads::CreateRewarded(rewardID);
  rewardedAd->Load(sv::Ads::Request{deviceID1});
  Subscribe(*rewardedAd);
}

void Admob2::CreateAndLoadRewardedAd() {
  auto ad = sv::Ads::CreateRewarded(rewardID);
  // Handlers are attached before Load so they are ready for its outcome; the local pointer holds
  // the advert until Load returns.
  Subscribe(*ad);
  rewardedAd = ad;
  ad->Load(sv::Ads::Request{deviceID1});
}

void Admob2::UserChoseToWatchAd() {
  sv::Log::Line("AD button");
  // A press with nothing loaded shows no advert; it only starts a request, and a later press can
  // show the result.
  if (rewardedAd && rewardedAd->IsLoaded())
    rewardedAd->Show();
  else
    CreateAndLoadRewardedAd();
}

void Admob2::HandleUserEarnedReward() { rewarded = true; }

void Admob2::HandleRewardedAdClosed() { CreateAndLoadRewardedAd(); }

void Admob2::Update() {
  if (!rewarded) return;
  // Reset at once, so that one reward raises the GlobalData flag on one frame only.
  rewarded = false;
  if (GlobalData* g = GlobalData::instance.get()) g->flagRewardPanelOnEndScene = true;
}

const sv::MethodTable* Admob2::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(Admob2, UserChoseToWatchAd),
      SV_METHOD(Admob2, InitRewardAd),
      SV_METHOD(Admob2, CreateAndLoadRewardedAd),
  };
  return &t;
}
