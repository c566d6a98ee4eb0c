// A pick-up: drifts down until the ship collects it or it leaves the field.
#pragma once
#include <string>

#include "platform/data.h"
#include "platform/object.h"

namespace sv { class Body; }

class Item : public sv::Behaviour {
 public:
  std::string type;  // "Coin", "Power", "Boom", "BlueLaser", "RedLaser" or "Shield"
  sv::Body* rigid = nullptr;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter2D(sv::Collider& other) override;
};
