// Makes a sprite's opacity pulse between two bounds.
#pragma once
#include "effects/ping_pong.h"
#include "platform/object.h"
#include "platform/sprite.h"

// Awake and Update both go through _Update; the flag decides whether time advances the alpha. With
// no drawer, PulseDrawer returns without doing anything.
class AlphaEffects : public sv::Behaviour {
 public:
  Mode mode = Mode::PingPong;
  PingPong pingPong{1, 0.25f, 1};
  sv::SpriteDrawer* drawer = nullptr;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void Update() override;
  void _Update(bool update) { PulseDrawer(mode, pingPong, drawer, update); }
};
