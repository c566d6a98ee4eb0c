#include "backends/desktop/frame_pacer.h"

namespace sv::desktop {

FramePacer::FramePacer(double displayHz, bool vsyncOn)
    : period_(1.0 / (displayHz > 1 ? displayHz : 60.0)), limiting_(!vsyncOn) {}

void FramePacer::Restart() {
  last_ = -1;
  frameStart_ = -1;
  sampled_ = 0;
  sampledTime_ = 0;
}

double FramePacer::AfterSwap(double now) {
  if (!limiting_) {
    // A swap that really waits for the display cannot come round much faster than it.
    if (last_ >= 0) {
      sampledTime_ += now - last_;
      if (++sampled_ == kSampleFrames) {
        if (sampledTime_ / sampled_ < 0.75 * period_) limiting_ = true;
        sampled_ = 0;
        sampledTime_ = 0;
      }
    }
    last_ = now;
    if (!limiting_) return 0;
  }
  last_ = now;
  // Frames start a whole period apart so the rate does not drift; a frame
  // that ran late starts the next at once and the count begins again from
  // there, instead of rushing to catch up.
  const double next = frameStart_ < 0 ? now : frameStart_ + period_;
  if (now >= next) {
    frameStart_ = now;
    return 0;
  }
  frameStart_ = next;
  return next - now;
}

}  // namespace sv::desktop
