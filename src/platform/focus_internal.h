// The engine's side of menus by keys and pads, shared by the input and the
// focus: which controls may be pressed, pressing one, and the frame's step.
// Game logic never includes this.
#pragma once
#include <string_view>

namespace sv {

class GameObject;
class UIRect;

// The rect of a control that may be pressed now (by a tap, a key or a pad):
// shown, on the canvas, an interactable button or a toggle, not under the
// modal layer. Null otherwise.
UIRect* Pressable(GameObject& o);
// Presses a button, or switches a toggle as a tap does.
void Press(GameObject& control);

// The menu keys of one frame (presses, not holds) and who is playing.
struct MenuKeys {
  bool up = false, down = false, left = false, right = false;
  bool confirm = false, primary = false;
  bool keys = false;  // the player is on keys or a pad
};
// Moves or presses the focus in the topmost menu. Only a player on keys or a
// pad has menus looked through, frame by frame.
struct MenuStep {
  bool tookKeys = false;  // a menu was up to take this frame's keys (the bomb key was its)
  bool up = false;        // a menu is up now: the arrows do not steer
};
MenuStep FocusStep(const MenuKeys& keys);
// After something else pressed a control: the focus moves to the first item
// of a menu that came up, or goes with one that closed. True while a menu is up.
bool FocusSettle(bool keys);
// Presses the topmost pressable control marked with this shortcut, if any.
void PressShortcut(std::string_view name);

}  // namespace sv
