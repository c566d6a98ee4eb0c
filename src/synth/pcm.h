// Rendered sound: 16-bit samples ready for the audio device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sv::synth {

constexpr int kSampleRate = 44100;

struct Pcm {
  int rate = kSampleRate;
  int channels = 1;               // samples are interleaved when 2
  std::vector<int16_t> samples;
  bool loop = false;              // made to repeat without a seam

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

// Float mix to 16 bits. Peaks past the knee are bent smoothly toward full
// scale instead of clipping hard, so a loud mix stays free of crackle.
std::vector<int16_t> ToInt16(const std::vector<float>& mix, float gain);
void ToInt16(const float* mix, size_t n, float gain, int16_t* out);

}  // namespace sv::synth
