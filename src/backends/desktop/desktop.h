// The desktop backend: an SDL window with OpenGL ES 2 (or desktop GL 2.1),
// mouse or touchscreen as touch 0, Esc as the back key, F11 for full screen.
#pragma once
#include <functional>
#include <string>

namespace sv {

struct DesktopOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  double seconds = 0;      // > 0: quit after this much wall time
  std::string screenshot;  // non-empty: PNG of the last frame, written just before quitting
  // Called before every engine frame with the last frame's time. When set
  // (the automatic player), it alone works touch 0: the window's own pointer
  // is not passed on, nor its keys and pads, so two hands never steer one ship.
  std::function<void(float)> beforeFrame;
};

// Opens the window, calls bootGame() once the window, GL and renderer exist,
// then runs frames until the player or the game quits. Returns the process
// exit code: 1 (after one message) when no window or GL context can be had.
int RunDesktop(const DesktopOptions& opt, const std::function<void()>& bootGame);

}  // namespace sv
