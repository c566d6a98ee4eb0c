// The game's vibration on the desktop: a short rumble of the pad played
// last, while one is plugged in (pads may come and go while the game runs).
#pragma once
#include "backends/desktop/game_pads.h"

namespace sv::desktop {

class PadRumble {
 public:
  explicit PadRumble(GamePads& pads);  // hands the pads' rumble to the engine's vibration
  ~PadRumble();                        // and takes it back
  PadRumble(const PadRumble&) = delete;
  PadRumble& operator=(const PadRumble&) = delete;
};

}  // namespace sv::desktop
