// A piece of sound to be made, done a slice at a time: on a worker thread
// where there are threads, or a little every frame where there are none (the
// browser build).
#pragma once
#include <cstddef>

namespace sv::synth {

class SoundJob {
 public:
  virtual ~SoundJob() = default;
  // Does about `budget` voice frames of work (a voice frame is one sample of
  // one sounding voice), and at least a little, and takes what it did off
  // `budget`; true once all is done.
  virtual bool Step(size_t& budget) = 0;

  int tag = -1;  // what its owner made it for
};

}  // namespace sv::synth
