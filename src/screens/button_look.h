// A menu button answers the finger: while a finger rests on it, it darkens,
// so the player sees which button the release will press.
#pragma once
#include "platform/data.h"
#include "platform/object.h"
#include "platform/ui.h"

class ButtonLook : public sv::Behaviour {
 public:
  sv::Color pressedTint{0.72f, 0.72f, 0.8f, 1};

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  sv::Color normal_{1, 1, 1, 1};
};
