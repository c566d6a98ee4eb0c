// The game's vibration on the desktop: a short rumble of the first game pad,
// when one is plugged in (pads may come and go while the game runs).
#pragma once
#include <SDL.h>

namespace sv::desktop {

class PadRumble {
 public:
  PadRumble();   // hands itself to the engine's vibration
  ~PadRumble();  // and takes itself back
  PadRumble(const PadRumble&) = delete;
  PadRumble& operator=(const PadRumble&) = delete;
  // Pads plugged in or out: keep the first one open.
  void OnEvent(const SDL_Event& e);
  void Rumble(int milliseconds);

 private:
  void OpenFirst();
  SDL_GameController* pad_ = nullptr;
  bool ready_ = false;
};

}  // namespace sv::desktop
