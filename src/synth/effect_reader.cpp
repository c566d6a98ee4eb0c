/*
 * Turns one JSON entry into an EffectDef, or into messages in `errors` and no result. An entry
 * with "layers" has each list element read as its own voice; any other entry is itself the single
 * voice. The length checks come last, once the voices have been read without a new problem,
 * because EffectSeconds works on the finished layers.
 */
#include "synth/effect_reader.h"

#include "synth/field_reader.h"
#include "synth/voice_reader.h"

namespace sv::synth {

namespace {
constexpr float kMaxEffectSeconds = 10;
}

std::optional<EffectDef> ReadEffect(const nlohmann::json& j, const std::string& where,
                                    std::vector<std::string>& errors) {
  size_t before = errors.size();
  FieldReader r(j, errors, where);
  if (!r.IsObject()) return std::nullopt;
  EffectDef e;
  r.Bool("loop", e.loop);
  r.Number("crossfade", e.crossfade, 0.001f, 2);

  if (j.contains("layers")) {
    r.OnlyKeys({"layers", "volume", "loop", "crossfade"});
    r.Number("volume", e.volume, 0, 4);
    const auto& layers = j["layers"];
    if (!layers.is_array() || layers.empty()) {
      r.Problem("\"layers\" must be a non-empty list");
    } else {
      for (size_t i = 0; i < layers.size(); ++i) {
        VoiceParams v;
        if (ReadVoice(layers[i], VoiceUse::Effect, where + "layer " + std::to_string(i + 1) + ": ", v, errors))
          e.layers.push_back(std::move(v));
      }
    }
  } else {
    // Works on a copy without the effect's own keys, so ReadVoice gets the voice fields alone.
    nlohmann::json voice = j;
    voice.erase("loop");
    voice.erase("crossfade");
    VoiceParams v;
    if (ReadVoice(voice, VoiceUse::Effect, where, v, errors)) e.layers.push_back(std::move(v));
  }
  if (errors.size() != before) return std::nullopt;

  float seconds = EffectSeconds(e);
  if (seconds <= 0) r.Problem("has no length: give it a hold, decay or release time");
  if (seconds > kMaxEffectSeconds) r.Problem("is longer than 10 seconds");
  // A loop must be longer than two crossfades: with a crossfade of 0.5, 1.0 seconds is refused and
  // 1.1 passes.
  if (e.loop && seconds <= 2 * e.crossfade) r.Problem("is too short for its loop crossfade");
  if (errors.size() != before) return std::nullopt;
  return e;
}

}  // namespace sv::synth
