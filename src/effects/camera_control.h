// Shakes the main camera for a given time: the boss alarm, the bomb, the bomber.
#pragma once
#include "platform/object.h"

class CameraControl : public sv::Behaviour {
 public:
  float shakes = 0;
  float shakeAmount = 0.3f;
  float decreaseFactor = 1.0f;
  sv::Vec3 originalPos;
  bool CameraShaking = false;

  // The CameraControl of the main camera, if the scene has one.
  static CameraControl* Main();

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Start() override;
  void Update() override;
  void ShakeCamera(float shaking);
};

// Shakes the main camera, if the scene has a shaking one.
inline void ShakeMainCamera(float shaking) {
  if (CameraControl* c = CameraControl::Main()) c->ShakeCamera(shaking);
}
