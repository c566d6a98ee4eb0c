// Swells its object to 3.5 times its size and back within 0.9 s of each activation.
#pragma once
#include "platform/object.h"

class Glow : public sv::Behaviour {
 public:
  float shotDelay = 0;
  int glowStep = 0;

  void OnEnable() override;
  void Update() override;
};
