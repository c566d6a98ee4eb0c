// Shows a settings toggle's state: its picture is the lit one while the
// toggle is on and the dark one while it is off, and its caption follows.
#pragma once
#include "platform/data.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class ToggleLook : public sv::Behaviour {
 public:
  sv::SpriteId onSprite = sv::kNoSprite;
  sv::SpriteId offSprite = sv::kNoSprite;
  sv::Color onTextColor{1, 1, 1, 1};
  sv::Color offTextColor{1, 1, 1, 1};
  sv::Ref<sv::UIText> caption;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void OnEnable() override;
  void Update() override;

 private:
  void Show();
};
