// User interface elements, laid out on a reference canvas of 540 x 960 units
// (origin at the centre, y up) scaled to the 9:16 view. An element on an
// object marked `world` is placed in world units at its object instead.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/object.h"
#include "platform/sprite.h"

namespace sv {

constexpr float kCanvasWidth = 540, kCanvasHeight = 960;

struct MethodBinding {
  ObjRef target;
  std::string method;
  void Call() const;  // logs when the target or method is missing
};

class UIRect : public Component {
 public:
  Vec2 size{100, 40};  // canvas units (world units when `world`)
  bool world = false;
  int layer = 0;
  // Keys and pads, for a button or toggle on this rect. A menu's controls take
  // the focus in `focusOrder` (lower first), then by place: top to bottom, left
  // to right. `focusable` false keeps a control out of the menus' focus (a
  // HUD button). A control with a `shortcut` ("bomb", "pause") is pressed by a
  // key of its own and never takes the focus.
  static constexpr int kByPlace = 1 << 30;
  int focusOrder = kByPlace;
  bool focusable = true;
  std::string shortcut;
  // Canvas position of the element (from its object's position).
  Vec2 center() const;
  bool Contains(Vec2 canvasPoint) const;
};

class UIText : public Component {
 public:
  std::string text;
  float fontSize = 32;  // canvas units per line
  Color color;
  enum class Align { Left, Center, Right } align = Align::Center;
};

class UIImage : public Component {
 public:
  SpriteId sprite = kNoSprite;  // none: a plain rectangle of `color`
  Color color;
  float fillAmount = 1;         // horizontal fill from the left, 0..1
};

class UIButton : public Component {
 public:
  MethodBinding onClick;
  bool interactable = true;
};

// On/off control; toggles sharing a group show opposite states.
class UIToggle : public Component {
 public:
  bool isOn = false;
  std::string group;
  MethodBinding onTurnedOn;  // called when a tap switches it on
};

// Named triggers start clips that animate the object's group alpha and scale.
struct AnimKey { float t, alpha, scale; };
struct AnimClip { std::vector<AnimKey> keys; };

class Animator : public Component {
 public:
  std::unordered_map<std::string, AnimClip> clips;
  void SetTrigger(std::string_view name);  // unknown name: logged, nothing plays
  const std::string& current() const { return current_; }
  float clipTime() const { return time_; }
  void Advance(float dt);

 private:
  std::string current_;
  float time_ = 0;
};

namespace UI {
// The control that keys and pads act on, or null. Only a player on keys or a
// pad ever has one: it is shown with the "FocusFrame" template around it.
GameObject* focused();
// Canvas point under a screen pixel (origin bottom left).
Vec2 ScreenToCanvas(Vec2 px);
Vec2 ViewToCanvas(Vec2 view);  // from the view's own units (Touch::view)
Vec2 CanvasToScreen(Vec2 canvas);
}  // namespace UI

}  // namespace sv
