// The shield around the ship: it pulses, counts its seconds down on a label
// and destroys what it touches. Ramming a boss or the station wins the stage
// on the spot; enemy beams pass through it.
#pragma once
#include "effects/ping_pong.h"
#include "platform/data.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class GameManager;

class ShleldEffect : public sv::Behaviour {
 public:
  sv::TemplateId explosion = sv::kNoTemplate;
  sv::Ref<GameManager> manager;
  sv::Ref<sv::UIText> Second;  // whole seconds of shield left
  int time = 0;
  float oneSecDelay = 0;
  Mode mode = Mode::PingPong;
  PingPong pingPong{1.5f, 0.5f, 1};
  sv::Ref<sv::SpriteDrawer> drawer;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(sv::Collider& other) override;
  void _Update(bool update) { PulseDrawer(mode, pingPong, drawer.get(), update); }
  void DispSeconds();

 private:
  // Removes what the shield destroyed, with its explosion; counts it.
  void Wreck(sv::GameObject& o);
  // A boss or the station rammed: the stage is won at once.
  void WinStage();
};
