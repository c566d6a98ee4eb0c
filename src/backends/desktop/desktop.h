// The desktop backend: an SDL window with OpenGL ES 2 (or desktop GL 2.1),
// mouse or touchscreen as touch 0, Esc as the back key, F11 for full screen.
#pragma once
#include <functional>
#include <string>

namespace sv {

struct DesktopOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  // Who draws the frames: GL, or the game itself on the CPU into the
  // window's pixels. Auto takes the CPU where GL is a software rasterizer
  // (no GPU): there the game's own drawing costs a fraction of GL's.
  enum class Renderer { Auto, Gl, Software } renderer = Renderer::Auto;
  double seconds = 0;      // > 0: quit after this much wall time
  std::string screenshot;  // non-empty: PNG of the last frame, written just before quitting
  // Called before every engine frame with the last frame's time. When set
  // (the automatic player), it alone works touch 0: the window's own pointer
  // is not passed on, nor its keys and pads, so two hands never steer one ship.
  std::function<void(float)> beforeFrame;
  // A replay: the time of its next frame (negative once all are played), and
  // a call that feeds that frame's input and gives its time. Frames then run
  // at their recorded times, paced by the clock; holding Tab or F runs them
  // eight times as fast. The window's pointer does not reach the game, and
  // the back key (Esc) stops the replay.
  std::function<float()> replayPeek;
  std::function<bool(float& dt)> replayFrame;
  // After each engine frame, with the number of frames run; false ends the run.
  std::function<bool(long frames)> afterFrame;
};

// Opens the window, calls bootGame() once the window, GL and renderer exist,
// then runs frames until the player or the game quits. Returns the process
// exit code: 1 (after one message) when no window or GL context can be had.
int RunDesktop(const DesktopOptions& opt, const std::function<void()>& bootGame);

}  // namespace sv
