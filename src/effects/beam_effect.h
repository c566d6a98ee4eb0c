// The damaging part of the ship's blue and red lasers: every enemy it touches
// is wiped out at once, whatever its health, and leaves a random pick-up.
#pragma once
#include <string>
#include <vector>

#include "effects/ping_pong.h"
#include "platform/data.h"
#include "platform/object.h"
#include "platform/sprite.h"

class ObjectManager;

class BeamEffect : public sv::Behaviour {
 public:
  sv::TemplateId explosion = sv::kNoTemplate;
  std::vector<std::string> itemObjs;  // the drop table, filled at the first activation
  sv::Ref<ObjectManager> objectManager;
  Mode mode = Mode::PingPong;
  PingPong pingPong{1, 0.25f, 1};
  sv::Ref<sv::SpriteDrawer> drawer;  // from the scene, else the object's own

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(sv::Collider& other) override;
  void _Update(bool update) { PulseDrawer(mode, pingPong, drawer.get(), update); }

 private:
  std::vector<std::string> dropTable_;  // scene data, copied into itemObjs
};
