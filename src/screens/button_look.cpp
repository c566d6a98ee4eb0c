/*
 * Tints the button's image while the first touch rests inside its rectangle. Every frame the
 * colour is worked out afresh from the one saved in Awake, so the tint does not build up while the
 * finger stays.
 */
#include "screens/button_look.h"

#include "platform/input.h"

void ButtonLook::Load(const sv::Props& p, sv::Loader&) { pressedTint = p.Rgba("pressedTint", pressedTint); }

void ButtonLook::Awake() {
  if (sv::UIImage* image = gameObject().GetComponent<sv::UIImage>()) normal_ = image->color;
}

// A menu that closes under the finger leaves its button as it was drawn.
void ButtonLook::OnDisable() {
  if (sv::UIImage* image = gameObject().GetComponent<sv::UIImage>()) image->color = normal_;
}

void ButtonLook::Update() {
  sv::UIImage* image = gameObject().GetComponent<sv::UIImage>();
  sv::UIRect* rect = gameObject().GetComponent<sv::UIRect>();
  if (!image || !rect) return;
  bool pressed = false;
  if (sv::Input::touchCount() > 0) {
    sv::Touch t = sv::Input::GetTouch(0);
    // A touch that has just ended is still reported with its last position, so the phase must be
    // tested too.
    pressed = t.phase != sv::TouchPhase::Ended && t.phase != sv::TouchPhase::Canceled &&
              rect->Contains(sv::UI::ViewToCanvas(t.view));
  }
  // With the default tint, a normal red of 0.5 is drawn as 0.5 * 0.72 = 0.36.
  image->color = pressed ? sv::Color{normal_.r * pressedTint.r, normal_.g * pressedTint.g, normal_.b * pressedTint.b,
                                     normal_.a * pressedTint.a}
                         : normal_;
}
