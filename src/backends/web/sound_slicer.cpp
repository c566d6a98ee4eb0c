/*
 * Splits the two sound files into one-clip JSON documents and synthesizes them one per call. The
 * constructor queues the entries in pending_, and next_ divides that queue into rendered and
 * waiting ones, so RenderNext only reorders the part from next_ on. Problems met while reading or
 * rendering gather in errors_ until TakeErrors hands them over.
 */
#include "backends/web/sound_slicer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "synth/sound_library.h"

namespace sv::web {

namespace {
std::map<std::string, synth::Pcm> Render(bool music, const std::string& json, const std::string& file,
                                         std::vector<std::string>& errors) {
  return music ? synth::RenderMusic(json, file, &errors) : synth::RenderEffects(json, file, &errors);
}
const char* FileOf(bool music) { return music ? "music.json" : "effects.json"; }
}  // namespace

SoundSlicer::SoundSlicer(const std::string& resourcesDir) {
  ReadFile(resourcesDir, "effects.json", false);
  ReadFile(resourcesDir, "music.json", true);
  // Effects first, each group in file order.
  std::stable_partition(pending_.begin(), pending_.end(), [](const Entry& e) { return !e.music; });
}

void SoundSlicer::ReadFile(const std::string& resourcesDir, const char* file, bool music) {
  std::ifstream in(resourcesDir + "/sound/" + file, std::ios::binary);
  if (!in) {
    errors_.push_back(std::string(file) + ": cannot be read from " + resourcesDir + "/sound");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which is tested below.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Render(music, text.str(), file, errors_);  // renders nothing; the library says what is wrong
    return;
  }
  for (auto item = doc.begin(); item != doc.end(); ++item) {
    const std::string& name = item.key();
    auto same = [&](const Entry& e) { return e.name == name; };
    // The effects are queued before music.json is read, so a name used in both files keeps the
    // effect and drops the music.
    if (std::any_of(pending_.begin(), pending_.end(), same)) {
      errors_.push_back(std::string(file) + ": \"" + name + "\": another clip already has this name");
      continue;
    }
    // Each entry is wrapped again under its own name, so the library can render it as a complete
    // file.
    pending_.push_back({music, name, nlohmann::json{{name, item.value()}}.dump()});
  }
}

std::vector<std::string> SoundSlicer::pendingNames() const {
  std::vector<std::string> names;
  for (size_t i = next_; i < pending_.size(); ++i) names.push_back(pending_[i].name);
  return names;
}

SoundSlicer::Clip SoundSlicer::RenderNext(std::string_view preferred) {
  if (done()) return {};
  // With a rendered and b, c, d waiting, preferring d gives a, d, b, c. A name that is unknown or
  // already rendered changes nothing, and the next in line is taken.
  if (!preferred.empty()) {
    auto it = std::find_if(pending_.begin() + static_cast<std::ptrdiff_t>(next_), pending_.end(),
                           [&](const Entry& e) { return e.name == preferred; });
    // Moved to the front; the others keep their order.
    if (it != pending_.end()) std::rotate(pending_.begin() + static_cast<std::ptrdiff_t>(next_), it, it + 1);
  }
  // next_ moves on before rendering, so a bad entry is not tried again.
  const Entry& e = pending_[next_++];
  auto clips = Render(e.music, e.json, FileOf(e.music), errors_);
  auto it = clips.find(e.name);
  if (it == clips.end()) return {e.name, std::nullopt};
  return {e.name, std::move(it->second)};
}

// Handing the list over empties it, so each problem is reported once.
std::vector<std::string> SoundSlicer::TakeErrors() { return std::exchange(errors_, {}); }

}  // namespace sv::web
