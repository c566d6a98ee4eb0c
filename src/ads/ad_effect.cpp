/*
 * Toggles BG in an endless coroutine begun by Start, looking the reference up again after each
 * wait because the object may be gone by then.
 */
#include "ads/ad_effect.h"

#include "platform/data.h"

namespace {
constexpr float kHalfPeriod = 0.5f;
}

void ADEffect::Load(const sv::Props& p, sv::Loader& l) { l.Obj(BG, p, "BG"); }

void ADEffect::Start() { sv::StartRoutine(*this, BlinkBanner()); }

sv::Routine ADEffect::BlinkBanner() {
  for (;;) {
    if (sv::GameObject* b = BG.get()) b->SetActive(false);
    co_await sv::Wait{kHalfPeriod};
    if (sv::GameObject* b = BG.get()) b->SetActive(true);
    co_await sv::Wait{kHalfPeriod};
  }
}
