/*
 * Turns SDL's joystick events into a list of open pads and picks one of them to rumble. OnEvent
 * opens a pad when it arrives, closes it when it leaves and notes the id of a pad being played,
 * which Rumble later looks up. Pads are matched by SDL's instance id, since a device index shifts
 * as others come and go.
 */
#include "backends/desktop/game_pads.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log.h"

namespace sv::desktop {

GamePads::GamePads() { ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

GamePads::~GamePads() {
  while (!pads_.empty()) Close(pads_.back().id);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePads::Open(int index) {
  // An added event carries a device index; the removed and input events carry instance ids.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0 || std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; })) return;
  Pad pad{id, nullptr, nullptr};
  // A controller that fails to open leaves this null and is tried as a plain joystick.
  if (SDL_IsGameController(index) && (pad.controller = SDL_GameControllerOpen(index)))
    pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
  else
    pad.joystick = SDL_JoystickOpen(index);
  if (!pad.joystick) return;
  const char* name = pad.controller ? SDL_GameControllerName(pad.controller) : SDL_JoystickName(pad.joystick);
  Log::Line(std::string("Game pad plugged in: ") + (name ? name : "(no name)"));
  pads_.push_back(pad);
}

void GamePads::Close(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  if (it->controller) SDL_GameControllerClose(it->controller);
  else SDL_JoystickClose(it->joystick);
  pads_.erase(it);
  // No pad has the id -1, so Rumble falls back to the first one.
  if (last_ == id) last_ = -1;
  Log::Line("Game pad unplugged");
}

void GamePads::OnEvent(const SDL_Event& e) {
  if (!ready_) return;
  switch (e.type) {
    // Every pad, with a layout or without, arrives and leaves as a joystick.
    case SDL_JOYDEVICEADDED: Open(e.jdevice.which); break;
    case SDL_JOYDEVICEREMOVED: Close(e.jdevice.which); break;
    case SDL_JOYBUTTONDOWN: Played(e.jbutton.which); break;
    case SDL_JOYHATMOTION: Played(e.jhat.which); break;
    case SDL_JOYAXISMOTION:
      // Past half of the axis range, so a stick resting slightly off centre does not count as
      // played.
      if (std::abs(e.jaxis.value) > 16384) Played(e.jaxis.which);
      break;
    default: break;
  }
}

bool GamePads::Rumble(int milliseconds) {
  if (pads_.empty() || milliseconds <= 0) return false;
  auto it = std::find_if(pads_.begin(), pads_.end(), [this](const Pad& p) { return p.id == last_; });
  const Pad& pad = it != pads_.end() ? *it : pads_.front();
  return SDL_JoystickRumble(pad.joystick, 0xC000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace sv::desktop
