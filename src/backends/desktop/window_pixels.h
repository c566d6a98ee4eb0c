// The window's own pixels, for frames the game draws on the CPU: SDL's
// window surface on the system's shared-memory path, handed to the display
// without a copy of ours.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>
#include "render/soft_renderer.h"

namespace sv::desktop {

class WindowPixels {
 public:
  explicit WindowPixels(SDL_Window* window) : window_(window) {}
  // The surface, made again after a resize; false with SDL's reason.
  bool Begin(render::PixelTarget& target, std::string* error);
  // Shows what was drawn since Begin.
  bool Present(std::string* error);
  // What Begin's target holds, as R,G,B,A bytes, top row first.
  std::vector<uint8_t> ReadRgba() const;
  int width() const { return target_.width; }
  int height() const { return target_.height; }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  render::PixelTarget target_;
};

// Whether the window can be drawn this way: asks SDL for its surface, on the
// display's own path (never through a GL texture). The window must have no
// GL context current.
bool WindowPixelsAvailable(SDL_Window* window, std::string* error);

}  // namespace sv::desktop
