// Reads one voice's parameters from sound data.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/voice.h"

namespace sv::synth {

enum class VoiceUse { Effect, Instrument };

// Fills `v` from `j`; returns false (with lines in `problems`, each
// starting with `where`) when anything is wrong. Effects give their own
// frequency ("freq", "freqEnd"), a "hold" time and a "delay"; instruments
// play at the pitch of each note.
bool ReadVoice(const nlohmann::json& j, VoiceUse use, const std::string& where, VoiceParams& v,
               std::vector<std::string>& problems);

}  // namespace sv::synth
