/*
 * Turns one JSON object into the parameters of a synth voice, checking each value against its
 * range on the way. A FieldReader shared by all the reads adds its complaints to the caller's
 * list. After a bad field reading goes on, so one pass can report several mistakes; only a value
 * that is not an object ends it early. The voice may therefore be partly filled when the result is
 * false.
 */
#include "synth/voice_reader.h"

#include <cmath>

#include "synth/field_reader.h"

namespace sv::synth {

namespace {
// Matches the exact lower-case name. On a miss `out` is untouched, so the voice keeps the shape it
// had.
bool ReadShape(const std::string& name, Shape& out) {
  static const std::pair<const char*, Shape> kShapes[] = {
      {"square", Shape::Square}, {"saw", Shape::Saw}, {"triangle", Shape::Triangle},
      {"sine", Shape::Sine},     {"noise", Shape::Noise}};
  for (const auto& [n, s] : kShapes) {
    if (name == n) {
      out = s;
      return true;
    }
  }
  return false;
}
}  // namespace

bool ReadVoice(const nlohmann::json& j, VoiceUse use, const std::string& where, VoiceParams& v,
               std::vector<std::string>& problems) {
  // The list may already hold lines from earlier reads; comparing sizes at the end makes the
  // result depend on this voice alone.
  size_t before = problems.size();
  FieldReader r(j, problems, where);
  if (!j.is_object()) {
    r.Problem("must be an object of voice parameters");
    return false;
  }
  // The two key lists differ by "freq", "freqEnd", "hold" and "delay", the same fields read only
  // for effects below. A new field needs both its key and its read.
  const bool effect = use == VoiceUse::Effect;
  if (effect) {
    r.OnlyKeys({"shape", "freq", "freqEnd", "slideSemitones", "slide", "transpose", "vibratoDepth",
                "vibratoRate", "duty", "dutyEnd", "attack", "decay", "sustain", "hold", "release",
                "lowpass", "lowpassEnd", "filterTime", "resonance", "highpass", "arp", "arpRate",
                "repeat", "volume", "delay", "seed"});
  } else {
    r.OnlyKeys({"shape", "slideSemitones", "slide", "transpose", "vibratoDepth", "vibratoRate", "duty",
                "dutyEnd", "attack", "decay", "sustain", "release", "lowpass", "lowpassEnd", "filterTime",
                "resonance", "highpass", "arp", "arpRate", "repeat", "volume", "seed"});
  }

  std::string shape;
  r.Text("shape", shape, true);
  if (!shape.empty() && !ReadShape(shape, v.shape)) r.Problem("unknown shape " + Quoted(shape));

  if (effect) {
    r.Number("freq", v.freq, 1, 20000, true);
    if (r.Has("freqEnd")) {
      if (r.Has("slideSemitones")) r.Problem("give either \"freqEnd\" or \"slideSemitones\", not both");
      float end = 0;
      r.Number("freqEnd", end, 1, 20000);
      // Semitones from start to end: 440 to 880 gives 12, 440 to 220 gives -12. The guard keeps
      // zero out of the division and the logarithm.
      if (end > 0 && v.freq > 0) v.slideSemitones = 12 * std::log2(end / v.freq);
    }
  }
  r.Number("slideSemitones", v.slideSemitones, -96, 96);
  r.Number("slide", v.slide, 0, 10);
  r.Number("transpose", v.transpose, -96, 96);
  r.Number("vibratoDepth", v.vibratoDepth, 0, 12);
  r.Number("vibratoRate", v.vibratoRate, 0, 50);
  r.Number("duty", v.duty, 0.01f, 0.99f);
  // Must stand between the two reads: with "duty" 0.25 and no "dutyEnd", both ends are 0.25.
  v.dutyEnd = v.duty;
  r.Number("dutyEnd", v.dutyEnd, 0.01f, 0.99f);
  r.Number("attack", v.env.attack, 0, 10);
  r.Number("decay", v.env.decay, 0, 10);
  r.Number("sustain", v.env.sustain, 0, 1);
  r.Number("release", v.env.release, 0, 10);
  if (effect) r.Number("hold", v.hold, 0, 60);
  r.Number("lowpass", v.lowpass, 20, 20000);
  r.Number("lowpassEnd", v.lowpassEnd, 20, 20000);
  if (r.Has("lowpassEnd") && !r.Has("lowpass")) r.Problem("\"lowpassEnd\" needs \"lowpass\"");
  r.Number("filterTime", v.filterTime, 0, 10);
  r.Number("resonance", v.resonance, 0, 1);
  r.Number("highpass", v.highpass, 1, 20000);
  r.NumberList("arp", v.arp, -48, 48);
  r.Number("arpRate", v.arpRate, 0, 100);
  // Tests the resulting values, not the keys, so a positive rate already in `v` is enough.
  if (!v.arp.empty() && v.arpRate <= 0) r.Problem("\"arp\" needs a positive \"arpRate\"");
  r.Number("repeat", v.repeat, 0, 10);
  r.Number("volume", v.volume, 0, 4);
  if (effect) r.Number("delay", v.delay, 0, 10);
  float seed = 1;
  r.Number("seed", seed, 0, 2147483647.0f);
  // The cast drops fractions, so 2.7 becomes 2; without a "seed" the voice gets 1, whatever it
  // held before.
  v.seed = static_cast<uint32_t>(seed);
  return problems.size() == before;
}

}  // namespace sv::synth
