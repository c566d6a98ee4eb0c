// UI elements on the reference canvas, method bindings and animators.
#include "platform/ui.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/world.h"
#include "platform/world_internal.h"

namespace sv {

// Components are tried in order and the first Behaviour whose table holds the name takes the call;
// later ones with the same name are not reached.
void MethodBinding::Call() const {
  GameObject* o = target.get();
  if (!o) {
    Log::Line("UI: the target of \"" + method + "\" is gone");
    return;
  }
  for (auto& c : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()))
      if (const MethodTable* t = b->Methods())
        if (auto it = t->find(method); it != t->end()) {
          it->second(*b);
          return;
        }
  Log::Line("UI: no method \"" + method + "\" on " + o->name);
}

Vec2 UIRect::center() const { return gameObject().position().xy(); }

// Edges count as inside. The absolute scale keeps a mirrored element hittable: size 100 x 40 at
// scale -0.5 reaches 25 units sideways and 10 up or down.
bool UIRect::Contains(Vec2 p) const {
  Vec2 c = center();
  Vec2 s = gameObject().lossyScale();
  float hw = size.x * std::abs(s.x) * 0.5f, hh = size.y * std::abs(s.y) * 0.5f;
  return p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}

void Animator::SetTrigger(std::string_view name) {
  auto it = clips.find(std::string(name));
  if (it == clips.end()) {
    Log::Line("Animator: no clip \"" + std::string(name) + "\" on " + gameObject().name);
    return;
  }
  current_ = it->first;
  time_ = 0;
  // Applies the clip's opening pose at once, without waiting for the next frame's advance.
  // Triggering the clip already playing restarts it.
  Advance(0);
}

// The clip's keys are sampled linearly; its last key holds after its end.
void Animator::Advance(float dt) {
  if (current_.empty()) return;
  auto it = clips.find(current_);
  if (it == clips.end() || it->second.keys.empty()) return;
  time_ += dt;
  const auto& k = it->second.keys;
  AnimKey v = k.back();
  if (time_ <= k.front().t) {
    v = k.front();
  } else {
    // Keys must be in ascending time, since the first one not before time_ closes the segment. Two
    // keys sharing a time make a jump.
    for (size_t i = 1; i < k.size(); ++i)
      if (time_ <= k[i].t) {
        float span = k[i].t - k[i - 1].t;
        // Keys at 0.2 and 0.6 with time_ at 0.3 give f = 0.25.
        float f = span > 0 ? (time_ - k[i - 1].t) / span : 1;
        v = {time_, k[i - 1].alpha + (k[i].alpha - k[i - 1].alpha) * f,
             k[i - 1].scale + (k[i].scale - k[i - 1].scale) * f};
        break;
      }
  }
  GameObject& o = gameObject();
  // Only alpha is clamped, so a clip's scale may overshoot 1.
  o.groupAlpha = std::clamp(v.alpha, 0.f, 1.f);
  o.localScale = {v.scale, v.scale, 1};
}

void AnimatorsAdvance(float dt) {
  // Active ones only. Advancing never switches objects on or off, nor adds or
  // removes any, and each one changes only its own object.
  for (GameObject* o : W().animated) {
    if (o->animator()) o->animator()->Advance(dt);
    if (o->spriteAnimation()) o->spriteAnimation()->Advance(dt);
  }
}

namespace UI {
// Pixels outside the view are not clamped: they land beyond ±270 or ±480.
Vec2 ScreenToCanvas(Vec2 px) {
  Screen::Rect r = Screen::viewRect();
  return {(px.x - r.x) / r.w * kCanvasWidth - kCanvasWidth * 0.5f,
          (px.y - r.y) / r.h * kCanvasHeight - kCanvasHeight * 0.5f};
}
Vec2 ViewToCanvas(Vec2 view) { return {view.x * (kCanvasWidth * 0.5f), view.y * (kCanvasHeight * 0.5f)}; }
// Exact inverse mapping of ScreenToCanvas: canvas (0, 0) gives the middle of the view rectangle.
Vec2 CanvasToScreen(Vec2 c) {
  Screen::Rect r = Screen::viewRect();
  return {r.x + (c.x + kCanvasWidth * 0.5f) / kCanvasWidth * r.w,
          r.y + (c.y + kCanvasHeight * 0.5f) / kCanvasHeight * r.h};
}
}  // namespace UI

}  // namespace sv
