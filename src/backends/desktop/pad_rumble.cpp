#include "backends/desktop/pad_rumble.h"

#include "platform/vibration.h"

namespace sv::desktop {

PadRumble::PadRumble() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (ready_) OpenFirst();
  Vibration::SetHandler([this](int ms) { Rumble(ms); });
}

PadRumble::~PadRumble() {
  Vibration::SetHandler(nullptr);
  if (pad_) SDL_GameControllerClose(pad_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void PadRumble::OpenFirst() {
  if (pad_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) && (pad_ = SDL_GameControllerOpen(i))) return;
}

void PadRumble::OnEvent(const SDL_Event& e) {
  if (!ready_) return;
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    OpenFirst();
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && pad_ &&
             SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    OpenFirst();
  }
}

void PadRumble::Rumble(int milliseconds) {
  if (pad_ && milliseconds > 0) SDL_GameControllerRumble(pad_, 0xC000, 0xC000, static_cast<Uint32>(milliseconds));
}

}  // namespace sv::desktop
