#include "backends/desktop/output_limiter.h"

#include <algorithm>
#include <cmath>

namespace sv::desktop {

OutputLimiter::OutputLimiter(int rate)
    : window_(std::max(1, static_cast<int>(std::lround(rate * 0.001))) + 1),
      delay_(2 * static_cast<size_t>(window_), 0.0f),
      needed_(static_cast<size_t>(window_), 1.0f),
      held_(static_cast<size_t>(window_), 1.0f),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(rate, 1))))) {}

// The curve never rises above the least gain any frame in the window needs,
// so its average over the window, applied to the window's oldest frame,
// never lets that frame past the ceiling; a window of ones averages to
// exactly one.
void OutputLimiter::Process(float* stereo, int frames) {
  for (int f = 0; f < frames; ++f) {
    float* lr = stereo + 2 * static_cast<size_t>(f);
    const float peak = std::max(std::fabs(lr[0]), std::fabs(lr[1]));
    const auto slot = static_cast<size_t>(at_);
    needed_[slot] = peak > kCeiling ? kCeiling / peak : 1.0f;
    delay_[2 * slot] = lr[0];
    delay_[2 * slot + 1] = lr[1];

    const float least = *std::min_element(needed_.begin(), needed_.end());
    if (least < hold_) {
      hold_ = least;
    } else {
      hold_ += (least - hold_) * release_;
      if (least - hold_ < 1e-6f) hold_ = least;  // the last steps would be lost to rounding
    }
    held_[slot] = hold_;
    float sum = 0;
    for (float h : held_) sum += h;
    const float gain = sum == static_cast<float>(window_) ? 1.0f : sum / static_cast<float>(window_);

    at_ = (at_ + 1) % window_;
    const auto oldest = static_cast<size_t>(at_);
    // (The clamp takes off what rounding of the average may leave over.)
    lr[0] = std::clamp(delay_[2 * oldest] * gain, -kCeiling, kCeiling);
    lr[1] = std::clamp(delay_[2 * oldest + 1] * gain, -kCeiling, kCeiling);
  }
}

}  // namespace sv::desktop
