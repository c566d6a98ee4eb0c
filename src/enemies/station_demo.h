// A decorative station that only spins, for the title screen.
#pragma once
#include "platform/object.h"

class StationDemo : public sv::Behaviour {
 public:
  void Update() override;
};
