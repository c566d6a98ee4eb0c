// The simulated advertising service's full-screen advert card: a UI tree built
// from the "AdCard" template, drawn over the game by the same renderer as
// everything else. The provider drives it; the card shows the countdown and
// hands taps on its controls (and the back key) back to the provider.
//
// Children the card looks for by name: "AdCountdown" (text), "AdTimerFill"
// (image, filled by the time left), "AdClose" (the close control) with its
// "AdCloseLabel" (text), and "AdAction" (the advert's own link) with its
// "AdActionText".
#pragma once
#include <functional>
#include <string>

#include "platform/object.h"

namespace sv {

class AdCard : public Behaviour {
 public:
  // Texts from the template; "{0}" becomes the whole seconds left.
  std::string rewardedCountdown = "REWARD IN {0}";
  std::string rewardedDone = "REWARD EARNED";
  std::string interstitialCountdown = "CLOSE IN {0}";
  std::string skipLabel = "SKIP: NO REWARD";
  std::string closeLabel = "CLOSE";
  std::string actionDone = "NOT FOR SALE";  // the link's caption once tapped

  std::function<void()> onClose;   // the close control or the back key
  std::function<void()> onAction;  // the advert's link

  // Puts the card in its state: which kind, the seconds left of how many,
  // and whether the countdown has run out.
  void Show(bool rewarded, float left, float total, bool done);

  void Close();   // bound to "AdClose"
  void Action();  // bound to "AdAction"
  void Update() override;
  void Load(const Props& p, Loader& l) override;
  const MethodTable* Methods() const override;
};

}  // namespace sv
