/*
 * Plays adverts without a network: loads wait in a list until their delay has passed, and a shown
 * advert puts up a card that counts down in real time. Pump drives both. While a card is up, the
 * game's time scale is 0, audio is paused and input is modal, and TakeDown ends that state. At
 * most one advert is on screen, held in show_. Events to the game go through Post, so its handlers
 * do not run inside the provider's own code.
 */
#include "platform/ads_simulated.h"

#include <optional>
#include <vector>

#include "platform/ad_card.h"
#include "platform/audio.h"
#include "platform/data.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace sv::Ads {

namespace {

constexpr const char* kCardTemplate = "AdCard";
constexpr const char* kNoFill = "No fill";

class Simulated : public Provider {
 public:
  explicit Simulated(const SimulatedOptions& o) : opt_(o) {}
  // If the card is already gone, the time scale is left as it is, the same rule that Count
  // follows.
  ~Simulated() override {
    if (show_) TakeDown(/*restoreTime=*/show_->card.get() != nullptr);
  }

  void Initialize(std::function<void()> done) override { Post(std::move(done)); }

  void LoadRewarded(std::shared_ptr<RewardedAd> ad, const Request&) override {
    Pending p;
    p.rewarded = ad;
    Queue(std::move(p));
  }
  void LoadInterstitial(std::shared_ptr<InterstitialAd> ad, const Request&) override {
    Pending p;
    p.pop = ad;
    Queue(std::move(p));
  }

  void ShowRewarded(std::shared_ptr<RewardedAd> ad) override {
    if (!CanShow(ad->loaded)) return;
    // Cleared before Open, so the load is used up even when no card can be made.
    ad->loaded = false;  // an advert serves one showing
    Showing s;
    s.rewarded = std::move(ad);
    s.total = s.left = opt_.rewardedSeconds;
    Open(std::move(s));
  }
  void ShowInterstitial(std::shared_ptr<InterstitialAd> ad) override {
    if (!CanShow(ad->loaded)) return;
    ad->loaded = false;
    Showing s;
    s.pop = std::move(ad);
    s.total = s.left = opt_.interstitialSeconds;
    Open(std::move(s));
    // show_ is still empty if Open found no card; the advert then gets only its closed event, with
    // no opening before it.
    if (show_ && show_->pop) Raise(show_->pop, &InterstitialAd::onOpening);
  }

  // Real time passes for loads and the countdown; the game's clock is stopped.
  void Pump(float dt) override {
    if (show_) Count(dt);
    // The index stays put after an erase because the next load slides into its place. Fill only
    // sets flags and posts events, so loads_ does not change under the loop.
    for (size_t i = 0; i < loads_.size();) {
      Pending& p = loads_[i];
      p.left -= dt;
      if (p.left > 0) {
        ++i;
        continue;
      }
      Fill(p);
      loads_.erase(loads_.begin() + static_cast<long>(i));
    }
  }

 private:
  // Weak references: an advert the game lets go of while loading is not kept alive, and Fill then
  // does nothing. Exactly one of the two is set.
  struct Pending {
    std::weak_ptr<RewardedAd> rewarded;
    std::weak_ptr<InterstitialAd> pop;
    float left = 0;
    bool fails = false;
  };
  // Shared references here, so the advert lives as long as its showing.
  struct Showing {
    std::shared_ptr<RewardedAd> rewarded;
    std::shared_ptr<InterstitialAd> pop;
    float total = 0, left = 0;
    bool done = false;
    ObjRef card;
    float savedTimeScale = 1;
  };

  template <class Ad, class Fn>
  static void Raise(const std::shared_ptr<Ad>& ad, Fn Ad::*event) {
    std::weak_ptr<Ad> w = ad;
    Post([w, event] {
      if (auto a = w.lock(); a && a.get()->*event) (a.get()->*event)();
    });
  }

  void Queue(Pending p) {
    // A new load of the same advert replaces the one still under way.
    for (size_t i = 0; i < loads_.size(); ++i) {
      // The null checks matter: a rewarded load has an empty pop, and without them two empty
      // references would compare equal and cancel an unrelated load.
      bool same = (p.rewarded.lock() && loads_[i].rewarded.lock() == p.rewarded.lock()) ||
                  (p.pop.lock() && loads_[i].pop.lock() == p.pop.lock());
      if (same) {
        loads_.erase(loads_.begin() + static_cast<long>(i));
        break;
      }
    }
    ++loadCount_;
    p.left = opt_.fillDelay;
    // With failEvery at 3, loads 3, 6 and 9 fail. Rewarded and interstitial loads share the count,
    // and a load that is later replaced still counts.
    p.fails = opt_.failEvery > 0 && loadCount_ % opt_.failEvery == 0;
    loads_.push_back(std::move(p));
  }

  void Fill(const Pending& p) {
    if (auto ad = p.rewarded.lock()) {
      ad->loaded = !p.fails;  // a rewarded advert raises no event for either
    } else if (auto pop = p.pop.lock()) {
      std::weak_ptr<InterstitialAd> w = pop;
      bool fails = p.fails;
      // The flag is set at the fill itself, ahead of the queued onLoaded.
      if (!fails) pop->loaded = true;
      Post([w, fails] {
        auto a = w.lock();
        if (!a) return;
        if (fails) {
          if (a->onFailedToLoad) a->onFailedToLoad(kNoFill);
        } else if (a->onLoaded) {
          a->onLoaded();
        }
      });
    }
  }

  bool CanShow(bool loaded) const {
    if (show_) {
      Log::Line("Ads: an advert is already on screen");
      return false;
    }
    return loaded;  // showing an advert that has not loaded does nothing
  }

  void Open(Showing s) {
    GameObject* card = nullptr;
    if (TemplateId t = Templates::Find(kCardTemplate); t != kNoTemplate) card = Instantiate(t, {});
    AdCard* view = card ? card->GetComponent<AdCard>() : nullptr;
    if (!view) {
      // Nothing to show it on: the advert closes at once, with no reward.
      Log::Line("Ads: no advert card to show the advert on");
      if (card) Destroy(card);
      if (s.rewarded) Raise(s.rewarded, &RewardedAd::onClosed);
      if (s.pop) Raise(s.pop, &InterstitialAd::onClosed);
      return;
    }
    card->DontDestroyOnLoad();
    view->onClose = [this] { CloseRequested(); };
    view->onAction = [this] { ActionRequested(); };
    s.card = card->ref();
    // Saved before the clock is stopped; the other way round, 0 would be saved and the game would
    // stay frozen after the advert.
    s.savedTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    UIRect* rect = card->GetComponent<UIRect>();
    Input::SetModalLayer(rect ? rect->layer : 0);
    Audio::device().SetPaused(true);
    show_ = std::move(s);
    view->Show(show_->rewarded != nullptr, show_->left, show_->total, false);
  }

  // Runs once per pump while an advert is up. The done flag makes the reward fire once, although
  // left keeps falling below 0 for as long as the card stays open.
  void Count(float dt) {
    GameObject* card = show_->card.get();
    if (!card) {  // the world was cleared under the card
      // Finish empties show_, so nothing after it may touch the showing. The time scale is not
      // restored, since the saved one belonged to the world that was cleared.
      Finish(/*restoreTime=*/false);
      return;
    }
    show_->left -= dt;
    if (show_->left <= 0 && !show_->done) {
      show_->done = true;
      if (show_->rewarded) Raise(show_->rewarded, &RewardedAd::onEarnedReward);
    }
    if (AdCard* view = card->GetComponent<AdCard>())
      view->Show(show_->rewarded != nullptr, show_->left, show_->total, show_->done);
  }

  // A rewarded advert may close early: at 2 of 5 seconds it raises only onClosed, while after the
  // countdown onEarnedReward has already been posted.
  void CloseRequested() {
    if (!show_) return;
    if (show_->pop && !show_->done) return;  // an interstitial closes after its countdown
    Finish(/*restoreTime=*/true);
  }

  void ActionRequested() {
    if (show_ && show_->pop) Raise(show_->pop, &InterstitialAd::onLeavingApplication);
  }

  // Takes the card down and raises the advert's closed event.
  void Finish(bool restoreTime) {
    // Copied out first because TakeDown resets show_, and the closed event still needs the advert.
    auto rewarded = show_->rewarded;
    auto pop = show_->pop;
    TakeDown(restoreTime);
    if (rewarded) Raise(rewarded, &RewardedAd::onClosed);
    if (pop) Raise(pop, &InterstitialAd::onClosed);
  }

  // Needs a showing in show_. The card's callbacks capture this provider, so they are emptied
  // before the card is given up for destruction.
  void TakeDown(bool restoreTime) {
    if (GameObject* card = show_->card.get()) {
      if (AdCard* view = card->GetComponent<AdCard>()) view->onClose = view->onAction = nullptr;
      Destroy(card);
    }
    if (restoreTime) Time::SetTimeScale(show_->savedTimeScale);
    Input::ClearModal();
    Audio::device().SetPaused(false);
    show_.reset();
  }

  SimulatedOptions opt_;
  std::vector<Pending> loads_;
  std::optional<Showing> show_;
  long loadCount_ = 0;
};

}  // namespace

// AdCard is registered before the provider exists, and so before Open can instantiate the card
// template.
std::unique_ptr<Provider> MakeSimulatedProvider(const SimulatedOptions& options) {
  Components::Register<AdCard>("AdCard");
  return std::make_unique<Simulated>(options);
}

}  // namespace sv::Ads
