// Every bullet: the ship's, the drones', the enemies' and the bosses'.
#pragma once
#include "platform/data.h"
#include "platform/object.h"

class Bullet : public sv::Behaviour {
 public:
  int dmg = 0;            // damage dealt to an enemy it hits
  bool isRotate = false;  // spins about its own axis (read with the rest, once)

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Update() override;
  void OnTriggerEnter2D(sv::Collider& other) override;
};
