// The keyboard in a browser, as the desktop reads it: arrows or W A S D steer
// (by the key's place, KeyboardEvent.code, so other layouts get the same
// keys), Space or X bombs, Enter confirms, P pauses. A control held by two
// keys goes down with the first and up with the last; keys held when the
// page goes away are let go.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/common/game_frame.h"

namespace sv::web {

std::optional<Control> ControlForKey(std::string_view code);

class KeyControls {
 public:
  // False for a key that is none of the game's.
  bool Key(std::string_view code, bool down, std::vector<InputEvent>& out);
  void ReleaseAll(std::vector<InputEvent>& out);

 private:
  bool Holds(Control c) const;
  std::map<std::string, Control, std::less<>> held_;  // by key code
};

}  // namespace sv::web
