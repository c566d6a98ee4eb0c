// Music from note patterns: note names, sequencing, loop length and seam.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "synth/music_reader.h"
#include "synth/notes.h"
#include "synth/pcm_measure.h"

namespace svtest {
namespace {

using sv::synth::NoteFrequency;
using sv::synth::ReadTrack;
using sv::synth::RenderTrack;
using sv::synth::TrackDef;

TEST(NoteNames, NamesGiveEqualTemperedPitches) {
  struct Case { const char* name; float hz; };
  for (const Case& c : {Case{"A4", 440}, Case{"C4", 261.63f}, Case{"F#3", 185.0f}, Case{"Gb3", 185.0f},
                        Case{"Bb5", 932.33f}, Case{"A0", 27.5f}, Case{"C8", 4186.0f}}) {
    auto f = NoteFrequency(c.name);
    ASSERT_TRUE(f) << c.name;
    EXPECT_NEAR(*f, c.hz, 0.05) << c.name;
  }
  for (const char* bad : {"", "H4", "C9", "C#", "c4", "Cx4", "C44", "#4"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TrackDef Read(const char* json) {
  std::vector<std::string> errors;
  auto t = ReadTrack(nlohmann::json::parse(json), "", errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  return t ? *t : TrackDef{};
}

TEST(SynthMusic, StepsBecomeNotesHeldByDashesAcrossPatterns) {
  TrackDef t = Read(R"({"tempo": 120,
      "instruments": {"i": {"shape": "square", "release": 0.05}, "d": {"freq": 100, "shape": "noise", "decay": 0.05}},
      "channels": {"lead": {"instrument": "i"}, "beat": {"instrument": "d"}},
      "patterns": {"A": {"lead": "C4 - . E4+G4 | - - . A4", "beat": "x ."},
                   "B": {"lead": "- - . . . . . ."}},
      "order": ["A", "B", "A"]})");
  EXPECT_EQ(t.totalSteps, 24);
  ASSERT_EQ(t.channels.size(), 2u);
  const auto& beat = t.channels[0];  // channels come in name order
  const auto& lead = t.channels[1];
  ASSERT_EQ(lead.name, "lead");
  struct Want { int step, length; size_t voices; };
  const Want want[] = {{0, 2, 1}, {3, 3, 2}, {7, 3, 1}, {16, 2, 1}, {19, 3, 2}, {23, 1, 1}};
  ASSERT_EQ(lead.notes.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(lead.notes[i].step, want[i].step) << i;
    EXPECT_EQ(lead.notes[i].length, want[i].length) << i;
    EXPECT_EQ(lead.notes[i].freqs.size(), want[i].voices) << i;
  }
  EXPECT_NEAR(lead.notes[1].freqs[1], 392.0, 0.1);  // G4 of the chord
  // The two-step beat repeats through its 8-step patterns; B has no beat.
  ASSERT_EQ(beat.notes.size(), 8u);
  EXPECT_EQ(beat.notes[4].step, 16);
  EXPECT_FLOAT_EQ(beat.notes[0].freqs[0], 100);
}

const char* kLastStepRings = R"({"tempo": 120, "loop": LOOP,
    "instruments": {"i": {"shape": "sine", "sustain": 1, "release": 0.5}},
    "channels": {"c": {"instrument": "i"}},
    "patterns": {"P": {"c": ". . . . . . . A4"}},
    "order": ["P"]})";

TrackDef LastStepRings(bool loop) {
  std::string json = kLastStepRings;
  json.replace(json.find("LOOP"), 4, loop ? "true" : "false");
  return Read(json.c_str());
}

TEST(SynthMusic, LoopIsExactlyItsStepsAndRingsOnIntoItsStart) {
  auto pcm = RenderTrack(LastStepRings(true));
  EXPECT_TRUE(pcm.loop);
  // 8 sixteenths at 120 bpm: one second.
  EXPECT_EQ(pcm.frames(), 44100);
  // The last note (0.875 s to the end) rings on for half a second: over the
  // seam into the first half of the loop.
  EXPECT_GT(Rms(pcm.samples, 0, 4410), 0.05);
  EXPECT_EQ(Rms(pcm.samples, 22100, 38500), 0);
  EXPECT_NEAR(CrossingsPerSecond(pcm.samples, 39000, 44100), 440, 20);
}

TEST(SynthMusic, TrackThatDoesNotLoopEndsWithItsRelease) {
  auto pcm = RenderTrack(LastStepRings(false));
  EXPECT_FALSE(pcm.loop);
  EXPECT_EQ(pcm.frames(), 44100 + 22050);
  EXPECT_EQ(Rms(pcm.samples, 0, 4410), 0);
  EXPECT_GT(Rms(pcm.samples, 44100, 48000), 0.05);
}

TEST(SynthMusic, EchoRepeatsANoteAfterItsDelay) {
  const char* base = R"({"tempo": 120, ECHO
      "instruments": {"i": {"shape": "triangle", "decay": 0.1, "sustain": 0}},
      "channels": {"c": {"instrument": "i", "echo": 1}},
      "patterns": {"P": {"c": "C5 . . . . . . . . . . . . . . ."}},
      "order": ["P"]})";
  auto render = [&](const std::string& echo) {
    std::string json = base;
    json.replace(json.find("ECHO"), 4, echo);
    return RenderTrack(Read(json.c_str()));
  };
  auto dry = render("");
  auto wet = render(R"("echo": {"steps": 4, "feedback": 0.3, "volume": 0.5},)");
  // Four sixteenths at 120 bpm is half a second after the note.
  const size_t at = 22050;
  EXPECT_EQ(Rms(dry.samples, at, at + 4410), 0);
  EXPECT_GT(Rms(wet.samples, at, at + 4410), 0.02);
  // Each repeat is quieter than the one before.
  EXPECT_LT(Rms(wet.samples, 2 * at, 2 * at + 4410), Rms(wet.samples, at, at + 4410));
}

}  // namespace
}  // namespace svtest
