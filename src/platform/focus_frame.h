// The frame round the focused control, built from the "FocusFrame" template:
// four corners and four edges (children named "FocusTopLeft", "FocusTop",
// "FocusTopRight", "FocusLeft", "FocusRight", "FocusBottomLeft",
// "FocusBottom", "FocusBottomRight"), each keeping the thickness its rect has
// in the template. The focus hangs it under the control, so it moves, scales
// and fades with it, and is drawn just over it.
#pragma once
#include "platform/object.h"

namespace sv {

class FocusFrame : public Behaviour {
 public:
  float margin = 6;     // canvas units between the control's edge and the frame
  float pulse = 1.2f;   // seconds of one slow breath of the frame's alpha
  float dim = 0.6f;     // its alpha at the bottom of a breath

  // Lays the pieces round a control of this size (its own units), on its layer.
  void Fit(Vec2 controlSize, int layer);
  void OnEnable() override;
  void Update() override;
  void Load(const Props& p, Loader& l) override;

 private:
  float time_ = 0;  // unscaled: the frame breathes in a paused game's menus too
};

}  // namespace sv
