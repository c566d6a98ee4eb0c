#include "screens/toggle_look.h"

namespace {
sv::Color ColorOf(const sv::Props& p, std::string_view key, sv::Color def) {
  std::vector<float> c = p.Floats(key);
  if (c.size() < 3) return def;
  return {c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.f};
}
}  // namespace

void ToggleLook::Load(const sv::Props& p, sv::Loader& l) {
  onSprite = p.Sprite("onSprite");
  offSprite = p.Sprite("offSprite");
  onTextColor = ColorOf(p, "onTextColor", onTextColor);
  offTextColor = ColorOf(p, "offTextColor", offTextColor);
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
