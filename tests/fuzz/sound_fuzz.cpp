// Feeds bytes to the readers of the sound data: as resources/sound/effects.json
// and as resources/sound/music.json, every entry read as the game reads it.
// Whatever the bytes: no crash, no sanitizer report, no hang; every problem a
// line naming the file and the entry; what is taken renders within the
// lengths the readers allow (the first few clips are rendered, to keep the
// fuzzer quick).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/effect.h"
#include "synth/effect_reader.h"
#include "synth/field_reader.h"
#include "synth/music.h"
#include "synth/music_reader.h"

namespace {

void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "sound fuzz: %s\n", what);
  std::abort();
}

constexpr size_t kRate = 44100;
constexpr int kRendered = 2;  // clips rendered per input
constexpr double kRenderedTrackSeconds = 12;  // longer tracks are read, not rendered

void ExpectLines(const std::vector<std::string>& errors, const std::string& where) {
  for (const std::string& e : errors) {
    Expect(e.rfind(where, 0) == 0, "a problem names the file and the entry");
    Expect(e.find('\n') == std::string::npos, "a problem is one line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json doc = nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return 0;
  int rendered = 0;
  for (const auto& [name, desc] : doc.items()) {
    std::vector<std::string> errors;
    std::string where = "effects.json: " + sv::synth::Quoted(name) + ": ";
    auto effect = sv::synth::ReadEffect(desc, where, errors);
    ExpectLines(errors, where);
    Expect(effect.has_value() == errors.empty(), "an effect is taken exactly when nothing is wrong with it");
    if (effect && rendered < kRendered) {
      ++rendered;
      sv::synth::Pcm pcm = sv::synth::RenderEffect(*effect);
      Expect(pcm.samples.size() <= 11 * kRate, "an effect lasts at most 10 seconds and its crossfade");
    }
    errors.clear();
    where = "music.json: " + sv::synth::Quoted(name) + ": ";
    auto track = sv::synth::ReadTrack(desc, where, errors);
    ExpectLines(errors, where);
    Expect(track.has_value() == errors.empty(), "a track is taken exactly when nothing is wrong with it");
    if (!track) continue;
    size_t frames = sv::synth::TrackFrames(*track);
    Expect(frames <= 200 * kRate, "a track lasts at most 180 seconds and its releases");
    if (rendered < kRendered && frames <= kRenderedTrackSeconds * kRate) {
      ++rendered;
      sv::synth::Pcm pcm = sv::synth::RenderTrack(*track);
      Expect(pcm.samples.size() == frames, "a track renders to its length");
    }
  }
  return 0;
}
