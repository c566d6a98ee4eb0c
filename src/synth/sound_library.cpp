/*
 * Turns JSON text into clip definitions and, when asked, into finished samples. ReadFile parses
 * the text and passes each entry to a reader callback, which appends to SoundDefs; problems become
 * lines in an error list and the remaining entries are still read. RenderAll makes one job per
 * definition and collects the results by name. The public functions differ in where the text comes
 * from, which reader they use and whether they go on to render.
 */
#include "synth/sound_library.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json_place.h"
#include "synth/effect_reader.h"
#include "synth/field_reader.h"
#include "synth/music_reader.h"
#include "synth/render_jobs.h"

namespace sv::synth {

namespace {
// Checks one entry and files its definition, or notes what is wrong.
using ReadEntry = std::function<void(const nlohmann::json&, const std::string& name, const std::string& where,
                                     std::vector<std::string>&, SoundDefs&)>;

// Effects and tracks share one set of names because RenderAll puts both into a single map, where a
// second clip of the same name would replace the first.
bool Named(const SoundDefs& defs, const std::string& name) {
  auto same = [&](const auto& entry) { return entry.first == name; };
  return std::any_of(defs.effects.begin(), defs.effects.end(), same) ||
         std::any_of(defs.tracks.begin(), defs.tracks.end(), same);
}

// Every entry is checked in file order, so the errors read in order.
void ReadFile(const std::string& text, const std::string& fileName, std::vector<std::string>& errors,
              const ReadEntry& read, SoundDefs& defs) {
  // The false argument makes bad syntax come back as a discarded value instead of an exception.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    errors.push_back(fileName + ": not valid JSON at " + sv::JsonSyntaxPlace(text, false));
    return;
  }
  if (!doc.is_object()) {
    errors.push_back(fileName + ": must be an object of clips by name");
    return;
  }
  for (const auto& [name, desc] : doc.items()) {
    std::string where = fileName + ": " + Quoted(name) + ": ";
    // Only filed entries count, so a name whose track was rejected is still free for an effect.
    if (Named(defs, name)) {
      errors.push_back(where + "another clip already has this name");
      continue;
    }
    read(desc, name, where, errors, defs);
  }
}

void ReadEffectEntry(const nlohmann::json& j, const std::string& name, const std::string& where,
                     std::vector<std::string>& e, SoundDefs& defs) {
  if (auto def = ReadEffect(j, where, e)) defs.effects.emplace_back(name, std::move(*def));
}

void ReadTrackEntry(const nlohmann::json& j, const std::string& name, const std::string& where,
                    std::vector<std::string>& e, SoundDefs& defs) {
  if (auto def = ReadTrack(j, where, e)) defs.tracks.emplace_back(name, std::make_shared<TrackDef>(std::move(*def)));
}

// Renders every clip whole, side by side on the machine's cores.
std::map<std::string, Pcm> RenderAll(const SoundDefs& defs) {
  std::vector<std::string> names;
  std::vector<std::function<Pcm()>> jobs;
  // The longest renders start first.
  for (const auto& [name, track] : defs.tracks) {
    names.push_back(name);
    jobs.push_back([t = track] { return RenderTrack(*t); });
  }
  for (const auto& [name, effect] : defs.effects) {
    names.push_back(name);
    // The pointer into defs.effects stays valid because RunRenderJobs returns only when its jobs
    // are done, while the caller's defs is still alive and unchanged.
    jobs.push_back([e = &effect] { return RenderEffect(*e); });
  }
  std::vector<Pcm> pcm = RunRenderJobs(jobs);
  std::map<std::string, Pcm> clips;
  // Results come back in job order, so names[i] belongs to pcm[i]; both lists must be filled in
  // step.
  for (size_t i = 0; i < pcm.size(); ++i) clips[names[i]] = std::move(pcm[i]);
  return clips;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty optional means the file could not be opened; an empty file gives an empty string and
  // is reported later as invalid JSON.
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

SoundDefs ReadSoundLibrary(const std::string& resourcesDir, std::vector<std::string>* errors) {
  std::vector<std::string> local;
  // Without a caller's list the messages go to a local one, so the code below needs no null
  // checks.
  std::vector<std::string>& out = errors ? *errors : local;
  SoundDefs defs;
  // Music is read first, so when both files use a name the track keeps it and the effect is
  // reported.
  const std::pair<const char*, ReadEntry> files[] = {{"music.json", ReadTrackEntry}, {"effects.json", ReadEffectEntry}};
  for (const auto& [file, read] : files) {
    auto text = ReadWholeFile(resourcesDir + "/sound/" + file);
    if (!text) {
      out.push_back(std::string(file) + ": cannot be read from " + resourcesDir + "/sound");
      continue;
    }
    ReadFile(*text, file, out, read, defs);
  }
  return defs;
}

std::map<std::string, Pcm> RenderEffects(const std::string& jsonText, const std::string& fileName,
                                         std::vector<std::string>* errors) {
  std::vector<std::string> local;
  SoundDefs defs;
  ReadFile(jsonText, fileName, errors ? *errors : local, ReadEffectEntry, defs);
  return RenderAll(defs);
}

std::map<std::string, Pcm> RenderMusic(const std::string& jsonText, const std::string& fileName,
                                       std::vector<std::string>* errors) {
  std::vector<std::string> local;
  SoundDefs defs;
  ReadFile(jsonText, fileName, errors ? *errors : local, ReadTrackEntry, defs);
  return RenderAll(defs);
}

std::map<std::string, Pcm> RenderSoundLibrary(const std::string& resourcesDir, std::vector<std::string>* errors) {
  return RenderAll(ReadSoundLibrary(resourcesDir, errors));
}

}  // namespace sv::synth
