// The feedback line of a track's echo, one frame at a time: each value is
// what is sent in now plus a darker, quieter copy of what came back from one
// delay ago.
#pragma once
#include <cmath>

#include "synth/filters.h"
#include "synth/music.h"

namespace sv::synth {

class EchoLine {
 public:
  explicit EchoLine(const TrackDef& t) : feedback_(t.echo.feedback) { tone.Set(t.echo.lowpass, 0, kSampleRate); }
  float Next(float send, float back) {
    float v = send + feedback_ * tone.Process(back);
    if (std::fabs(v) < 1e-20f) v = 0;  // no denormals in the long quiet tail
    return v;
  }

  LowPass tone;  // darkens each repeat

 private:
  float feedback_;
};

}  // namespace sv::synth
