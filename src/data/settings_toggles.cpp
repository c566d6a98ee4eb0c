/*
 * Sets two toggles to opposite states; a reference without an object or toggle component is
 * skipped.
 */
#include "data/settings_toggles.h"

#include "platform/ui.h"

namespace {
void SetToggle(sv::ObjRef ref, bool isOn) {
  if (sv::GameObject* o = ref.get())
    if (sv::UIToggle* t = o->GetComponent<sv::UIToggle>()) t->isOn = isOn;
}
}  // namespace

void ShowTogglePair(sv::ObjRef on, sv::ObjRef off, bool flag) {
  SetToggle(on, flag);
  SetToggle(off, !flag);
}
