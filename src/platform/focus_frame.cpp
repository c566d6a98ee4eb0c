/*
 * Fits a frame of named child pieces round a control and makes it pulse through its groupAlpha.
 * The menu code calls Fit whenever it shows the frame on a control, while OnEnable restarts the
 * pulse and Update carries it on. The pieces are found by name on each fit, and a missing one is
 * skipped.
 */
#include "platform/focus_frame.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/data.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace sv {

namespace {
UIRect* Piece(const GameObject& frame, std::string_view name) {
  GameObject* o = frame.FindChild(name);
  return o ? o->GetComponent<UIRect>() : nullptr;
}

void Place(UIRect* r, Vec2 at, Vec2 size, int layer) {
  if (!r) return;
  r->gameObject().localPosition = {at.x, at.y, 0};
  r->size = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
  r->layer = layer;
}
}  // namespace

// Pieces sit with their outer sides on the margin's edge: a control 100 wide with margin 4 gives
// hx 54, so a corner 10 wide is centred at 49.
void FocusFrame::Fit(Vec2 controlSize, int layer) {
  const GameObject& f = gameObject();
  const float hx = controlSize.x * 0.5f + margin, hy = controlSize.y * 0.5f + margin;
  // Corners keep their size; edges keep their thickness and span between them.
  for (auto [name, sx, sy] : {std::tuple{"FocusTopLeft", -1.f, 1.f}, std::tuple{"FocusTopRight", 1.f, 1.f},
                              std::tuple{"FocusBottomLeft", -1.f, -1.f}, std::tuple{"FocusBottomRight", 1.f, -1.f}}) {
    UIRect* r = Piece(f, name);
    if (r) Place(r, {sx * (hx - r->size.x * 0.5f), sy * (hy - r->size.y * 0.5f)}, r->size, layer);
  }
  // The top-left corner's size stands for all four: with hx 54 and a corner 10 wide, the top edge
  // spans 88. Without that corner the edges run the full length.
  UIRect* corner = Piece(f, "FocusTopLeft");
  const Vec2 c = corner ? corner->size : Vec2{};
  for (auto [name, sy] : {std::pair{"FocusTop", 1.f}, std::pair{"FocusBottom", -1.f}}) {
    UIRect* r = Piece(f, name);
    if (r) Place(r, {0, sy * (hy - r->size.y * 0.5f)}, {2 * (hx - c.x), r->size.y}, layer);
  }
  for (auto [name, sx] : {std::pair{"FocusLeft", -1.f}, std::pair{"FocusRight", 1.f}}) {
    UIRect* r = Piece(f, name);
    if (r) Place(r, {sx * (hx - r->size.x * 0.5f), 0}, {r->size.x, 2 * (hy - c.y)}, layer);
  }
}

void FocusFrame::OnEnable() {
  time_ = 0;
  gameObject().groupAlpha = 1;
}

void FocusFrame::Update() {
  // A pulse of zero or less leaves the alpha at OnEnable's 1 and keeps zero out of the divisions
  // below.
  if (pulse <= 0) return;
  // Unscaled time keeps the pulse going when the game's time scale is 0.
  time_ = std::fmod(time_ + Time::unscaledDeltaTime(), pulse);
  // Bright at the start of a breath, dimmest half-way, eased at both ends.
  const float tri = std::abs(2 * time_ / pulse - 1);
  // With dim 0.4, a quarter of the way in tri is 0.5, which eases to 0.5 and gives alpha 0.7.
  gameObject().groupAlpha = dim + (1 - dim) * tri * tri * (3 - 2 * tri);
}

void FocusFrame::Load(const Props& p, Loader&) {
  margin = p.Float("margin", margin);
  pulse = p.Float("pulse", pulse);
  dim = std::clamp(p.Float("dim", dim), 0.f, 1.f);
}

}  // namespace sv
