#include "screens/toggle_look.h"

void ToggleLook::Load(const sv::Props& p, sv::Loader& l) {
  onSprite = p.Sprite("onSprite", onSprite);
  offSprite = p.Sprite("offSprite", offSprite);
  onTextColor = p.Rgba("onTextColor", onTextColor);
  offTextColor = p.Rgba("offTextColor", offTextColor);
  l.Comp(caption, p, "caption");
}

void ToggleLook::OnEnable() { Show(); }

// The state can change by a tap or by the menu refreshing it from the
// settings: looking each frame covers both.
void ToggleLook::Update() { Show(); }

void ToggleLook::Show() {
  sv::GameObject& o = gameObject();
  sv::UIToggle* toggle = o.GetComponent<sv::UIToggle>();
  if (!toggle) return;
  if (sv::UIImage* image = o.GetComponent<sv::UIImage>()) image->sprite = toggle->isOn ? onSprite : offSprite;
  if (sv::UIText* t = caption.get()) t->color = toggle->isOn ? onTextColor : offTextColor;
}
