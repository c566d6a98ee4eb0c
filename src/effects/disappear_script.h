// Removes its object a fixed time after it starts: explosions and other copies
// that nobody removes for them.
#pragma once
#include "platform/object.h"

class DisappearScript : public sv::Behaviour {
 public:
  float time = 1;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Start() override;
};
