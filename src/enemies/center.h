// The station's core: a part of the station, shown and hidden with it, that
// turns back against the station's spin so it keeps its orientation on screen.
#pragma once
#include "platform/data.h"
#include "platform/object.h"

class Center : public sv::Behaviour {
 public:
  int type = 0;
  int hp = 1000;
  float speed = 1;  // the spawner launches the core with it
  float coin = 1000;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void OnEnable() override;
  void Update() override;
};
