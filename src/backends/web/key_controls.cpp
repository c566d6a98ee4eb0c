/*
 * Turns browser key codes into game control events. Key looks the code up, remembers it in held_
 * while it is down, and appends an event to the caller's list only when a control's first key goes
 * down or its last comes up. ReleaseAll ends whatever held_ still records, so no control stays
 * down.
 */
#include "backends/web/key_controls.h"

#include <algorithm>

namespace sv::web {

std::optional<Control> ControlForKey(std::string_view code) {
  static const std::pair<std::string_view, Control> kKeys[] = {
      {"ArrowLeft", Control::Left}, {"KeyA", Control::Left},   {"ArrowRight", Control::Right},
      {"KeyD", Control::Right},     {"ArrowUp", Control::Up},   {"KeyW", Control::Up},
      {"ArrowDown", Control::Down}, {"KeyS", Control::Down},    {"Space", Control::Bomb},
      {"KeyX", Control::Bomb},      {"Enter", Control::Confirm}, {"NumpadEnter", Control::Confirm},
      {"KeyP", Control::Pause},
  };
  for (const auto& [key, c] : kKeys)
    if (key == code) return c;
  return std::nullopt;
}

bool KeyControls::Holds(Control c) const {
  return std::any_of(held_.begin(), held_.end(), [c](const auto& h) { return h.second == c; });
}

bool KeyControls::Key(std::string_view code, bool down, std::vector<InputEvent>& out) {
  std::optional<Control> c = ControlForKey(code);
  if (!c) return false;
  auto it = held_.find(code);
  if (down) {
    if (it != held_.end()) return true;  // the key repeating
    // Asked before the insert, since afterwards the new key would count itself. With KeyA held,
    // ArrowLeft finds Left held and adds no second ControlDown.
    const bool was = Holds(*c);
    held_.emplace(std::string(code), *c);
    if (!was) out.push_back({InputEvent::ControlDown, {}, *c});
    return true;
  }
  if (it == held_.end()) return true;  // let go of a key pressed before the page had it
  held_.erase(it);
  if (!Holds(*c)) out.push_back({InputEvent::ControlUp, {}, *c});
  return true;
}

void KeyControls::ReleaseAll(std::vector<InputEvent>& out) {
  std::vector<Control> up;
  // Two keys on one control give one ControlUp.
  for (const auto& [code, c] : held_)
    if (std::find(up.begin(), up.end(), c) == up.end()) up.push_back(c);
  held_.clear();
  for (Control c : up) out.push_back({InputEvent::ControlUp, {}, c});
}

}  // namespace sv::web
