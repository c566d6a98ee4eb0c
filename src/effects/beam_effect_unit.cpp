/*
 * Loads the pulse settings and an optional drawer, falls back to the object's own sprite in Awake,
 * then advances the alpha each frame.
 */
#include "effects/beam_effect_unit.h"

#include "platform/data.h"

void BeamEffectUnit::Load(const sv::Props& p, sv::Loader& l) {
  mode = static_cast<Mode>(p.Int("mode", static_cast<int>(mode)));
  pingPong.Load(p);
  l.Comp(drawer, p, "drawer");
}

void BeamEffectUnit::Awake() {
  if (!drawer) drawer = gameObject().sprite();
  if (drawer) _Update(false);
}

void BeamEffectUnit::Update() { _Update(true); }
