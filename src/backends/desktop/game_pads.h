// The game pads plugged in, opened as they come and closed as they go: a
// pad SDL knows the layout of as a game controller, any other as a plain
// joystick. The pad played last is the one that rumbles.
#pragma once
#include <SDL.h>

#include <vector>

namespace sv::desktop {

class GamePads {
 public:
  GamePads();   // starts SDL's pads; those already plugged in arrive as events
  ~GamePads();  // closes them all
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;
  void OnEvent(const SDL_Event& e);
  // A rumble of the pad played last (or the first one); false with no pad.
  bool Rumble(int milliseconds);
  size_t count() const { return pads_.size(); }
  bool ready() const { return ready_; }

 private:
  struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;  // null for a plain joystick
    SDL_Joystick* joystick;
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  void Played(SDL_JoystickID id) { last_ = id; }
  std::vector<Pad> pads_;
  SDL_JoystickID last_ = -1;
  bool ready_ = false;
};

}  // namespace sv::desktop
