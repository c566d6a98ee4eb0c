// Reads a music track from its JSON description.
//
// {"tempo": 132, "stepsPerBeat": 4, "volume": 0.9, "loop": true,
//  "echo": {"steps": 3, "feedback": 0.35, "volume": 0.3, "lowpass": 3000},
//  "instruments": {"lead": {voice parameters}, "kick": {"freq": 150, "layers": [...]}},
//  "channels": {"melody": {"instrument": "lead", "volume": 0.5, "echo": 0.4}},
//  "patterns": {"A": {"melody": "C5 - E5 . G5 - - -", "beat": "x . x ."}},
//  "order": ["A", "A", "B"]}
//
// A pattern line is one token per step: a note ("C5", "F#4", "Bb3"), a chord
// ("C4+E4+G4"), "x" (a hit at the instrument's "freq"), "-" (keep holding)
// or "." (silence); "|" marks bars for the eye. A line may be a list of
// texts, joined. A line shorter than its pattern repeats to fill it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/music.h"

namespace sv::synth {

// Problems go to `errors` as lines starting with `where`; then there is no track.
std::optional<TrackDef> ReadTrack(const nlohmann::json& j, const std::string& where,
                                  std::vector<std::string>& errors);

}  // namespace sv::synth
