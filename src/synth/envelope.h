// Attack, decay, sustain, release: how loud a sound is over its life.
#pragma once

namespace sv::synth {

struct Envelope {
  float attack = 0;   // seconds from silence to full
  float decay = 0;    // seconds from full down to the sustain level
  float sustain = 1;  // level held while the note is held, 0..1
  float release = 0;  // seconds from letting go to silence

  // Level at `t` seconds of a sound let go at `gate` seconds.
  float Level(float t, float gate) const;
};

}  // namespace sv::synth
