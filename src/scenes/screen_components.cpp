#include "scenes/screen_components.h"

#include "platform/data.h"
#include "screens/end.h"
#include "screens/intro.h"
#include "screens/menu_veil.h"
#include "screens/toggle_look.h"

void RegisterScreenComponents() {
  sv::Components::Register<Intro>("Intro");
  sv::Components::Register<End>("End");
  sv::Components::Register<ToggleLook>("ToggleLook");
  sv::Components::Register<MenuVeil>("MenuVeil");
}
