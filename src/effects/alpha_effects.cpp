/*
 * Pulses a sprite's alpha every frame through the shared PingPong, using the object's own sprite
 * unless a drawer was already set.
 */
#include "effects/alpha_effects.h"

#include "platform/data.h"

void AlphaEffects::Load(const sv::Props& p, sv::Loader&) {
  mode = static_cast<Mode>(p.Int("mode", static_cast<int>(mode)));
  pingPong.Load(p);
}

void AlphaEffects::Awake() {
  if (!drawer) drawer = gameObject().sprite();
  if (drawer) _Update(false);  // only brings the alpha inside the bounds
}

void AlphaEffects::Update() { _Update(true); }
