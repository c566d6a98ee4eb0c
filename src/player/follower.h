// An escort drone: retraces the path of its parent (the ship or the drone
// ahead of it) a fixed number of recorded positions behind, and fires single
// bullets of its own.
#pragma once
#include <deque>

#include "platform/data.h"
#include "platform/object.h"

class ObjectManager;

class Follower : public sv::Behaviour {
 public:
  float curShotDelay = 0;
  float maxShotDelay = 0;
  sv::Ref<ObjectManager> objectManager;
  sv::ObjRef player;
  sv::Vec3 followPos;
  int followDelay = 0;
  sv::ObjRef parent;
  std::deque<sv::Vec3> parentPos;  // the parent's recorded positions, oldest first

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void Watch();
  void Follow();
  void Fire();
  void Reload();
};
