// Measurements of rendered sound for the tests: loudness, peaks, pitch.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace svtest {

// Loudness of samples [from, to) as a fraction of full scale.
inline double Rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  if (from >= to) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from)) / 32768.0;
}

inline double Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p / 32768.0;
}

// Upward zero crossings per second over [from, to): the pitch of a clean tone.
inline double CrossingsPerSecond(const std::vector<int16_t>& s, size_t from, size_t to, int rate = 44100) {
  to = std::min(to, s.size());
  int n = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return to > from ? n * double(rate) / double(to - from) : 0;
}

// The largest step between neighbouring samples over [from, to).
inline int LargestStep(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  int m = 0;
  for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::abs(int(s[i]) - int(s[i - 1])));
  return m;
}

// The step from the last sample back to the first: what a loop's seam sounds like.
inline int SeamStep(const std::vector<int16_t>& s) {
  return s.empty() ? 0 : std::abs(int(s.front()) - int(s.back()));
}

}  // namespace svtest
