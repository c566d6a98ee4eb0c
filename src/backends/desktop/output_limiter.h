// Keeps a loud mix inside 16 bits without clipping: where the sum of the
// voices would pass full scale, the whole mix is turned down just enough,
// smoothly, a millisecond ahead of the peak (the output is that much late),
// and comes back up over about 50 ms. A mix that never reaches full scale
// passes unchanged, sample for sample.
#pragma once
#include <vector>

namespace sv::desktop {

class OutputLimiter {
 public:
  explicit OutputLimiter(int rate);
  // Interleaved stereo frames, in place.
  void Process(float* stereo, int frames);
  // The loudest a sample may leave: the largest that 16 bits hold.
  static constexpr float kCeiling = 32767.0f / 32768.0f;
  static constexpr float kReleaseSeconds = 0.05f;

 private:
  int window_;                // lookahead frames + 1
  std::vector<float> delay_;  // the last `window_` input frames, stereo
  std::vector<float> needed_; // the gain each of them needs
  std::vector<float> held_;   // the gain curve, before it is smoothed over the window
  int at_ = 0;                // where the next frame goes in all three
  float hold_ = 1;            // the last value of the curve
  float release_;             // how far the curve rises toward 1 each frame
};

}  // namespace sv::desktop
