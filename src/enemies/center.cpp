#include "enemies/center.h"

#include "platform/time.h"

void Center::Load(const sv::Props& p, sv::Loader&) { type = p.Int("type", type); }

void Center::OnEnable() {
  gameObject().SetAngle(0);  // upright on screen, whatever turn the station kept
  hp = 1000;
  speed = 1;
  coin = 1000;
}

void Center::Update() { gameObject().Rotate(-30.f * sv::Time::deltaTime()); }
