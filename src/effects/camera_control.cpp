#include "effects/camera_control.h"

#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

CameraControl* CameraControl::Main() {
  sv::Camera* cam = sv::Camera::main();
  return cam ? cam->gameObject().GetComponent<CameraControl>() : nullptr;
}

void CameraControl::Load(const sv::Props& p, sv::Loader&) {
  shakeAmount = p.Float("shakeAmount", shakeAmount);
  decreaseFactor = p.Float("decreaseFactor", decreaseFactor);
}

void CameraControl::Start() {
  originalPos = gameObject().position();
  CameraShaking = false;
}

void CameraControl::ShakeCamera(float shaking) {
  shakes = shaking;
  // A shake asked for while another runs keeps the rest position: the camera
  // stands displaced right now, and it must come back to where it rests.
  if (!CameraShaking) originalPos = gameObject().position();
  CameraShaking = true;
  sv::Log::Line("Camera Shake");
}

void CameraControl::Update() {
  sv::GameObject& o = gameObject();
  if (shakes > 0) {
    o.localPosition = originalPos + sv::Random::InsideUnitSphere() * shakeAmount;
    o.localPosition.z -= 5;
    shakes -= sv::Time::deltaTime() * decreaseFactor;
  } else {
    shakes = 0;
    o.localPosition = originalPos;
    CameraShaking = false;
  }
}
