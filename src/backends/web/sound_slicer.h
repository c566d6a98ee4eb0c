// The game's sound library rendered one clip at a time. A browser has no
// threads, and the music takes a second or more to synthesize: rendered all
// at once it would hold back the first frame. Rendered a clip between two
// frames, the game starts at once and its sounds arrive within moments.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "synth/pcm.h"

namespace sv::web {

class SoundSlicer {
 public:
  // Reads resourcesDir/sound/effects.json and music.json; renders nothing yet.
  explicit SoundSlicer(const std::string& resourcesDir);

  bool done() const { return next_ >= pending_.size(); }
  // Names of the clips still to render.
  std::vector<std::string> pendingNames() const;
  struct Clip {
    std::string name;                // empty when done
    std::optional<synth::Pcm> pcm;   // nothing when the entry was bad (see TakeErrors)
  };
  // Renders the next clip, or `preferred` when it is still to come (the one
  // the game is waiting for). Effects come before music: they are short.
  Clip RenderNext(std::string_view preferred = {});
  // Problems in the sound data found so far, in the library's words.
  std::vector<std::string> TakeErrors();

 private:
  struct Entry {
    bool music = false;
    std::string name;
    std::string json;  // the entry alone, as a one-clip file
  };
  void ReadFile(const std::string& resourcesDir, const char* file, bool music);

  std::vector<Entry> pending_;  // effects, then music
  size_t next_ = 0;             // entries before it are rendered
  std::vector<std::string> errors_;
};

}  // namespace sv::web
