// The dark veil under an open menu. It covers the screen and takes every tap
// that misses the menu's own buttons, so no control under the menu (the bomb
// button, say) is pressed through it.
#pragma once
#include "platform/object.h"

class MenuVeil : public sv::Behaviour {
 public:
  const sv::MethodTable* Methods() const override;
  void Block() {}  // the veil's button: a tap on it does nothing
};
