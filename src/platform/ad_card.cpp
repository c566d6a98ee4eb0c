/*
 * Shows the state of a running advert on named UI children and passes taps back through two
 * callbacks. The card keeps no countdown of its own: its driver calls Show with fresh values,
 * which set the texts, the timer fill and the close control. Children are looked up by name on
 * each call, and a missing one is skipped.
 */
#include "platform/ad_card.h"

#include <algorithm>
#include <cmath>

#include "platform/data.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace sv {

namespace {
// Depth first: a child's whole subtree is tried before its next sibling, and the first match wins.
// The object o itself is not tested.
GameObject* FindBelow(const GameObject& o, std::string_view name) {
  for (ObjRef r : o.children())
    if (GameObject* c = r.get()) {
      if (c->name == name) return c;
      if (GameObject* d = FindBelow(*c, name)) return d;
    }
  return nullptr;
}

std::string WithSeconds(const std::string& text, int seconds) {
  std::string out = text;
  if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(seconds));
  return out;
}

void SetText(GameObject* o, const std::string& text) {
  if (UIText* t = o ? o->GetComponent<UIText>() : nullptr) t->text = text;
}
}  // namespace

void AdCard::Show(bool rewarded, float left, float total, bool done) {
  GameObject& card = gameObject();
  // Rounded up, so 0 appears only when no time is left: 4.2 gives 5, 0.3 gives 1, and a negative
  // left gives 0.
  int seconds = static_cast<int>(std::ceil(std::max(left, 0.f)));
  const std::string& counting = rewarded ? rewardedCountdown : interstitialCountdown;
  SetText(FindBelow(card, "AdCountdown"), done ? (rewarded ? rewardedDone : std::string()) : WithSeconds(counting, seconds));
  // 1.5 of 5 seconds fills 0.3; a total of 0 gives an empty fill instead of dividing by zero.
  if (GameObject* fill = FindBelow(card, "AdTimerFill"))
    if (UIImage* img = fill->GetComponent<UIImage>()) img->fillAmount = total > 0 ? std::clamp(left / total, 0.f, 1.f) : 0.f;
  // A rewarded advert may be skipped at any time (for nothing); an
  // interstitial's close control appears once its countdown has run out.
  bool closable = rewarded || done;
  if (GameObject* close = FindBelow(card, "AdClose")) {
    if (close->activeSelf() != closable) close->SetActive(closable);
    SetText(FindBelow(*close, "AdCloseLabel"), rewarded && !done ? skipLabel : closeLabel);
  }
}

void AdCard::Close() {
  if (onClose) onClose();
}

void AdCard::Action() {
  // Nothing is sold here: the link says so, and the service hears of the tap.
  SetText(FindBelow(gameObject(), "AdActionText"), actionDone);
  if (onAction) onAction();
}

// The back key calls Close even while the close control is hidden, so the receiver of onClose must
// decide whether closing is allowed yet.
void AdCard::Update() {
  if (Input::ModalBackKey()) Close();
}

void AdCard::Load(const Props& p, Loader&) {
  rewardedCountdown = p.Str("rewardedCountdown", rewardedCountdown);
  rewardedDone = p.Str("rewardedDone", rewardedDone);
  interstitialCountdown = p.Str("interstitialCountdown", interstitialCountdown);
  skipLabel = p.Str("skipLabel", skipLabel);
  closeLabel = p.Str("closeLabel", closeLabel);
  actionDone = p.Str("actionDone", actionDone);
}

const MethodTable* AdCard::Methods() const {
  static const MethodTable t{SV_METHOD(AdCard, Close), SV_METHOD(AdCard, Action)};
  return &t;
}

}  // namespace sv
