// Music made while it plays: the stream gives the same samples as the
// whole-track render, in the same order, pass after pass, whatever the
// slices it is made in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/music_reader.h"
#include "synth/sound_library.h"
#include "synth/track_start.h"
#include "synth/track_stream.h"

namespace svtest {
namespace {

using sv::synth::Pcm;
using sv::synth::TrackDef;
using sv::synth::TrackStart;
using sv::synth::TrackStartJob;
using sv::synth::TrackStream;

std::shared_ptr<const TrackStart> Prepare(const std::shared_ptr<const TrackDef>& t, size_t budget, int* steps = nullptr) {
  TrackStartJob job(t);
  int n = 1;
  for (size_t b = budget; !job.Step(b); b = budget) ++n;
  if (steps) *steps = n;
  return job.Take();
}

// `frames` of the stream, read in pieces of uneven sizes so chunk and
// block edges fall everywhere.
std::vector<int16_t> Stream(const std::shared_ptr<const TrackDef>& t, std::shared_ptr<const TrackStart> start,
                            bool repeat, size_t frames) {
  TrackStream s(t, std::move(start), repeat);
  std::vector<int16_t> out(frames);
  const size_t pieces[] = {1, 735, 4096, 13, 2048, 999, 6000};
  size_t at = 0;
  for (size_t k = 0; at < frames; ++k) {
    size_t got = s.Read(out.data() + at, std::min(pieces[k % std::size(pieces)], frames - at));
    if (got == 0) break;
    at += got;
  }
  out.resize(at);
  return out;
}

// The whole render's clip as it plays: once, or repeated.
std::vector<int16_t> Played(const Pcm& whole, bool repeat, size_t frames) {
  std::vector<int16_t> out;
  while (out.size() < frames && !whole.samples.empty()) {
    size_t n = std::min(whole.samples.size(), frames - out.size());
    out.insert(out.end(), whole.samples.begin(), whole.samples.begin() + static_cast<long>(n));
    if (!repeat) break;
  }
  return out;
}

// The first frame where two differ, or -1.
long FirstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST(TrackStream, GameTracksStreamAsTheyRenderWholeAcrossTheLoopPoint) {
  std::vector<std::string> errors;
  auto defs = sv::synth::ReadSoundLibrary(STARVEIL_SOURCE_RESOURCES, &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(defs.tracks.size(), 4u);
  for (const auto& [name, track] : defs.tracks) {
    const Pcm whole = sv::synth::RenderTrack(*track);
    ASSERT_TRUE(whole.loop) << name;
    // Two seconds past the seam: the tails and echo of the end carry on into the start.
    const size_t frames = whole.samples.size() + 2 * 44100;
    auto streamed = Stream(track, Prepare(track, 200000), true, frames);
    EXPECT_EQ(FirstDifference(streamed, Played(whole, true, frames)), -1) << name;
  }
}

// Small tracks for the cases the game's own do not all reach.
std::shared_ptr<const TrackDef> Track(const char* json) {
  std::vector<std::string> errors;
  auto t = sv::synth::ReadTrack(nlohmann::json::parse(json), "", errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  return std::make_shared<TrackDef>(t ? *t : TrackDef{});
}

TEST(TrackStream, EdgeCasesStreamAsTheyRenderWhole) {
  struct Case { const char* what; const char* json; };
  const Case cases[] = {
      {"last note rings over the seam, echo settles", R"({"tempo": 240, "loop": true,
          "echo": {"steps": 2, "feedback": 0.3, "volume": 0.5},
          "instruments": {"i": {"shape": "saw", "sustain": 0.6, "release": 0.6, "lowpass": 3000}},
          "channels": {"a": {"instrument": "i", "echo": 0.8}, "b": {"instrument": "i", "volume": 0.4}},
          "patterns": {"P": {"a": "C4 . E4 . G4 . . . . . . . . . . B4", "b": "C3 - - - - - - -"}},
          "order": ["P", "P"]})"},
      {"a held chord longer than the loop wraps twice", R"({"tempo": 400, "stepsPerBeat": 8, "loop": true,
          "instruments": {"pad": {"layers": [{"shape": "square", "sustain": 0.5, "release": 0.5, "duty": 0.3},
                                             {"shape": "triangle", "transpose": 12, "release": 2.5}]}},
          "channels": {"c": {"instrument": "pad"}},
          "patterns": {"P": {"c": ". . . . . . C4+G4 -"}},
          "order": ["P"]})"},
      {"strong echo on a short loop never settles in one round", R"({"tempo": 120, "loop": true,
          "echo": {"steps": 1, "feedback": 0.9, "volume": 1, "lowpass": 8000},
          "instruments": {"i": {"shape": "sine", "decay": 0.05, "sustain": 0.2, "release": 0.05},
                          "d": {"freq": 200, "shape": "noise", "decay": 0.03, "sustain": 0, "seed": 9}},
          "channels": {"c": {"instrument": "i", "echo": 1}, "h": {"instrument": "d", "echo": 0.5}},
          "patterns": {"P": {"c": "A4 . . E5", "h": "x x"}},
          "order": ["P"]})"},
      {"a track that ends, with its release and echo", R"({"tempo": 200, "loop": false,
          "echo": {"steps": 3, "feedback": 0.5, "volume": 0.6},
          "instruments": {"i": {"shape": "square", "decay": 0.1, "sustain": 0.4, "release": 0.8}},
          "channels": {"c": {"instrument": "i", "echo": 1}},
          "patterns": {"P": {"c": "C5 - . . D5 . . F5"}},
          "order": ["P", "P"]})"},
  };
  for (const Case& c : cases) {
    auto track = Track(c.json);
    const Pcm whole = sv::synth::RenderTrack(*track);
    ASSERT_FALSE(whole.samples.empty()) << c.what;
    auto start = Prepare(track, 5000);
    for (bool repeat : {true, false}) {
      const size_t frames = whole.samples.size() * 3 + 100;
      auto streamed = Stream(track, start, repeat, frames);
      EXPECT_EQ(FirstDifference(streamed, Played(whole, repeat, frames)), -1)
          << c.what << (repeat ? ", repeating" : ", once");
    }
  }
}

TEST(TrackStream, StartIsMadeInSlices) {
  auto defs = sv::synth::ReadSoundLibrary(STARVEIL_SOURCE_RESOURCES, nullptr);
  ASSERT_FALSE(defs.tracks.empty());
  const auto& track = defs.tracks.front().second;
  int steps = 0;
  Prepare(track, 50000, &steps);
  // A track of tens of seconds goes round its echo at least once: far more
  // than one small slice of work, so a frame never waits for all of it.
  EXPECT_GT(steps, 20);
}

}  // namespace
}  // namespace svtest
