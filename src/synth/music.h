// A music track: instruments playing notes on channels, mixed to one loop.
#pragma once
#include <string>
#include <vector>

#include "synth/pcm.h"
#include "synth/voice.h"

namespace sv::synth {

struct Instrument {
  std::vector<VoiceParams> layers;  // all sound together at the note's pitch
  float hitFreq = 0;                // pitch of an "x" hit (drums), Hz
};

struct Note {
  int step = 0;                // first step
  int length = 1;              // steps held
  std::vector<float> freqs;    // Hz; more than one is a chord
};

struct Channel {
  std::string name;
  int instrument = 0;
  float volume = 1;
  float echo = 0;              // how much goes to the echo
  std::vector<Note> notes;     // in step order over the whole track
};

// A tempo-synced echo shared by the channels that send to it.
struct Echo {
  int steps = 3;               // delay in steps
  float feedback = 0.35f;
  float volume = 0;            // 0: no echo
  float lowpass = 3000;        // Hz, each repeat gets darker
};

struct TrackDef {
  float tempo = 120;           // beats per minute
  int stepsPerBeat = 4;
  int totalSteps = 0;
  bool loop = true;            // the end flows into the beginning
  float volume = 1;
  Echo echo;
  std::vector<Instrument> instruments;
  std::vector<Channel> channels;
};

double StepFrames(const TrackDef& t);
// Frames of the whole track: a loop is exactly its steps; a track that ends
// goes on for its longest release.
size_t TrackFrames(const TrackDef& t);
// Frames the echo's repeats come after.
size_t EchoDelayFrames(const TrackDef& t);
// Mono 16-bit PCM at 44100 Hz. A looping track is exactly its steps long:
// notes ringing past the end, and the echo, continue at the beginning.
Pcm RenderTrack(const TrackDef& t);

}  // namespace sv::synth
