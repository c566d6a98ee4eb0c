/*
 * Keeps one rewarded advert and one interstitial on hand and asks for a fresh one when either
 * closes. Awake settles the identifiers, Start initialises the service, and the service's callback
 * makes the first requests. Service events return through lambdas that look the controller up by
 * reference, so they do nothing once it is gone. Game code sees a reward only after Update has
 * passed it on.
 */
#include "ads/admob1.h"

#include "ads/ad_identifiers.h"
#include "data/global_data.h"
#include "platform/ads_config.h"
#include "platform/data.h"
#include "platform/log.h"

sv::Ref<Admob1> Admob1::instance;

void Admob1::Load(const sv::Props& p, sv::Loader& l) {
  appID = p.Str("appID");
  appTestID = p.Str("appTestID", appTestID);
  rewardID = p.Str("rewardID");
  rewardTestID = p.Str("rewardTestID", rewardTestID);
  popID = p.Str("popID");
  popTestID = p.Str("popTestID", popTestID);
  deviceID1 = p.Str("deviceID1");
  l.Comp(tmp, p, "tmp");
}

// Load must have run first: the identifiers are replaced in place by the picked ones, and later
// requests use the result. An identifier set on the object survives unchanged.
void Admob1::Awake() {
  instance = this;
  const sv::Ads::Config& c = sv::Ads::config();
  appID = PickAdIdentifier(appID, c.appId, appTestID);
  rewardID = PickAdIdentifier(rewardID, c.rewardId, rewardTestID);
  popID = PickAdIdentifier(popID, c.interstitialId, popTestID);
  if (deviceID1.empty()) deviceID1 = c.testDeviceId;
}

void Admob1::Start() {
  // The service may report back after this controller's scene is gone.
  sv::Ads::Initialize([self = sv::Ref<Admob1>(this)] {
    if (Admob1* a = self.get()) {
      a->InitRewardAd();
      a->RequestInterstitial();
    }
  });
}

sv::Ads::Request Admob1::MakeRequest() const { return sv::Ads::Request{deviceID1}; }

void Admob1::Subscribe(sv::Ads::RewardedAd& ad) {
  // The handlers hold a reference rather than this, because the advert can outlive the controller.
  sv::Ref<Admob1> self(this);
  ad.onEarnedReward = [self] {
    if (Admob1* a = self.get()) a->HandleUserEarnedReward();
  };
  ad.onClosed = [self] {
    if (Admob1* a = self.get()) a->HandleRewardedAdClosed();
  };
}

void Admob1::InitRewardAd() {
  rewardedAd = sv::Ads::CreateRewarded(rewardID);
  rewardedAd->Load(MakeRequest());
  Subscribe(*rewardedAd);
}

void Admob1::CreateAndLoadRewardedAd() {
  auto ad = sv::Ads::CreateRewarded(rewardID);
  // Handlers go on before Load, so they are in place for whatever the request reports. The local
  // pointer keeps the new advert alive through Load even if a handler replaces rewardedAd
  // meanwhile.
  Subscribe(*ad);
  rewardedAd = ad;
  ad->Load(MakeRequest());
}

void Admob1::UserChoseToWatchAd() {
  sv::Log::Line("AD button");
  // The null test covers a press that comes before the first request.
  if (rewardedAd && rewardedAd->IsLoaded())
    rewardedAd->Show();
  else
    CreateAndLoadRewardedAd();  // pressed again once this one has loaded
}

void Admob1::HandleUserEarnedReward() { rewarded = true; }

void Admob1::HandleRewardedAdClosed() { CreateAndLoadRewardedAd(); }

void Admob1::RequestInterstitial() {
  auto ad = sv::Ads::CreateInterstitial(popID);
  sv::Ref<Admob1> self(this);
  ad->onLoaded = [self] {
    if (Admob1* a = self.get()) a->HandleOnAdLoaded();
  };
  ad->onFailedToLoad = [self](const std::string& message) {
    if (Admob1* a = self.get()) a->HandleOnAdFailedToLoad(message);
  };
  ad->onOpening = [self] {
    if (Admob1* a = self.get()) a->HandleOnAdOpened();
  };
  ad->onClosed = [self] {
    if (Admob1* a = self.get()) a->HandleOnAdClosed();
  };
  ad->onLeavingApplication = [self] {
    if (Admob1* a = self.get()) a->HandleOnAdLeavingApplication();
  };
  interstitial = ad;
  ad->Load(MakeRequest());
}

void Admob1::HandleOnAdLoaded() { sv::Log::Line("HandleAdLoaded event received"); }

// Nothing is retried here: the next ShowInterstitial that finds nothing loaded asks again.
void Admob1::HandleOnAdFailedToLoad(const std::string& message) {
  sv::Log::Line("interstitial Failed : " + message);
}

void Admob1::HandleOnAdOpened() { sv::Log::Line("HandleAdOpened event received"); }

void Admob1::HandleOnAdClosed() {
  sv::Log::Line("HandleAdClosed event received");
  // The advert just shown is spent, so the next one is requested now to be ready in time.
  RequestInterstitial();
}

void Admob1::HandleOnAdLeavingApplication() { sv::Log::Line("HandleAdLeavingApplication event received"); }

void Admob1::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    return;
  }
  sv::Log::Line("NOT Loaded Interstitial");
  RequestInterstitial();
}

void Admob1::Update() {
  if (!rewarded) return;
  // Clearing the flag makes one report count once; reports that arrive before the same Update
  // merge into one.
  rewarded = false;
  if (GlobalData* g = GlobalData::instance.get()) g->flagRewardPanelOnGameScene = true;
}

const sv::MethodTable* Admob1::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(Admob1, UserChoseToWatchAd), SV_METHOD(Admob1, ShowInterstitial),
      SV_METHOD(Admob1, InitRewardAd),       SV_METHOD(Admob1, CreateAndLoadRewardedAd),
      SV_METHOD(Admob1, RequestInterstitial),
  };
  return &t;
}
