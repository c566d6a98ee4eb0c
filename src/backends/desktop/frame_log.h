// With STARVEIL_FRAME_LOG set, the desktop loop logs how long the first
// frame took to reach the screen, and at the end how many frames it
// presented while paused: figures for the benchmarks (tests/bench).
#pragma once

namespace sv::desktop {

class FrameLog {
 public:
  FrameLog();
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  // After each SDL_GL_SwapWindow.
  void Presented(bool paused);

 private:
  bool on_;
  long presented_ = 0, pausedFrames_ = 0;
};

}  // namespace sv::desktop
