// A purely visual, pulsing part of a laser: its glow or its muzzle flare.
#pragma once
#include "effects/ping_pong.h"
#include "platform/object.h"
#include "platform/sprite.h"

class BeamEffectUnit : public sv::Behaviour {
 public:
  Mode mode = Mode::PingPong;
  PingPong pingPong{1.5f, 0.5f, 1};
  sv::Ref<sv::SpriteDrawer> drawer;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void Update() override;
  void _Update(bool update) { PulseDrawer(mode, pingPong, drawer.get(), update); }
};
