// Keeps an idle game from burning a core: where the swap does not wait for
// the display (vsync refused, or claimed but not honoured, as under Xvfb),
// frames are held to the display's rate by sleeping.
#pragma once

namespace sv::desktop {

class FramePacer {
 public:
  // vsyncOn: the driver accepted a swap interval of 1.
  FramePacer(double displayHz, bool vsyncOn);
  // Once per frame, after the swap; `now` in seconds. Returns the seconds to
  // sleep before the next frame starts.
  double AfterSwap(double now);
  // After a pause: the time spent away says nothing about the swap.
  void Restart();
  bool limiting() const { return limiting_; }
  double period() const { return period_; }

  static constexpr int kSampleFrames = 30;

 private:
  double period_;
  bool limiting_;
  double last_ = -1;      // previous AfterSwap time
  double frameStart_ = -1;  // when the current frame was due to start, while limiting
  int sampled_ = 0;
  double sampledTime_ = 0;
};

}  // namespace sv::desktop
