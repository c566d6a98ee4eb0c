// Note names of the music patterns ("C4", "F#3", "Bb5") and their pitch.
#pragma once
#include <optional>
#include <string_view>

namespace sv::synth {

// Equal temperament with A4 at 440 Hz; octaves 0 to 8. Nothing for a bad name.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace sv::synth
