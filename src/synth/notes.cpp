/*
 * Turns a letter, an optional sharp or flat and an octave digit into a frequency by way of a
 * semitone number.
 */
#include "synth/notes.h"

#include <cmath>

namespace sv::synth {

std::optional<float> NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  static const int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kLetterSemitone[letter - 'A'];
  size_t pos = 1;
  if (name.size() == 3) {
    if (name[1] == '#') ++semitone;
    else if (name[1] == 'b') --semitone;
    else return std::nullopt;
    pos = 2;
  }
  char octave = name[pos];
  if (octave < '0' || octave > '8') return std::nullopt;
  // "A4" gives 5 * 12 + 9 = 69, so 440 Hz; "Cb4" gives 59, the same pitch as "B3".
  int midi = (octave - '0' + 1) * 12 + semitone;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

}  // namespace sv::synth
