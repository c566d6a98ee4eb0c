// The voices of one music channel as the track plays: each note's voices
// start at the note's frame, sound for as long as they ring, and are mixed
// in the same order as the whole-track render adds them, so the sum is the
// same to the last bit.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "synth/music.h"
#include "synth/voice.h"

namespace sv::synth {

class ChannelVoices {
 public:
  ChannelVoices(std::shared_ptr<const TrackDef> track, size_t channel);

  // A loop: the voices of earlier passes that still ring at its start (the
  // last notes, continuing into the first bars). PreRoll runs them up to it.
  void AddTails();
  // Does at most about `budget` voice frames of it (taken off `budget`); true once done.
  bool PreRoll(size_t& budget);

  // Adds the next `n` frames of the pass to `dst`; returns the voice frames made.
  size_t Mix(float* dst, size_t n);
  // A loop starting over: the voices still sounding go on into it.
  void NextPass();
  // A track that ends, played again: from silence.
  void Restart();
  size_t sounding() const { return sounding_.size(); }

 private:
  struct Strike {
    size_t start;
    float freq, gate;
    const VoiceParams* layer;
    size_t limit;  // frames it may sound: a track that ends cuts its voices there
  };
  struct Sounding {
    size_t strike;
    long pass;     // which time through the track it started in
    size_t begin;  // frame of the current pass it starts at (0: sounding already)
    size_t skip;   // frames still to run before it is heard (tails being pre-rolled)
    VoiceRender voice;
  };
  struct Strikes {
    std::vector<Strike> list;         // in the order the whole render adds them
    std::vector<size_t> byStart;      // their indices by start frame
  };
  VoiceRender Voice(const Strike& s) const;
  void Insert(Sounding s);

  std::shared_ptr<const TrackDef> track_;
  float gain_ = 1;
  size_t frames_ = 0;  // of one pass
  std::shared_ptr<const Strikes> strikes_;
  std::vector<Sounding> sounding_;  // by strike, and of one strike the latest first
  size_t next_ = 0;                 // in byStart: the next to start
  size_t pos_ = 0;                  // frame of the pass
  long pass_ = 0;
};

}  // namespace sv::synth
