#include "scenes/screen_components.h"

#include "platform/data.h"
#include "screens/button_look.h"
#include "screens/end.h"
#include "screens/intro.h"
#include "screens/menu_veil.h"
#include "screens/toggle_look.h"

void RegisterScreenComponents() {
  sv::Components::Register<Intro>("Intro");
  sv::Components::Register<End>("End");
  sv::Components::Register<ToggleLook>("ToggleLook");
  sv::Components::Register<MenuVeil>("MenuVeil");
  sv::Components::Register<ButtonLook>("ButtonLook");
  // The title's spinning station. The enemies' registration names it too once
  // the station boss is in; either one will do.
}
