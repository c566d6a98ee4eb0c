#include "synth/sound_library.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "synth/effect_reader.h"
#include "synth/music_reader.h"
#include "synth/render_jobs.h"

namespace sv::synth {

namespace {
using RenderJob = std::function<Pcm()>;
// Checks one entry and returns how to render it, or nothing (with errors).
using ReadEntry = std::function<std::optional<RenderJob>(const nlohmann::json&, const std::string& where,
                                                         std::vector<std::string>&)>;

struct Pending {
  std::vector<std::string> names;
  std::vector<RenderJob> jobs;
};

// Every entry is checked first, in file order, so the errors read in order;
// the rendering waits until all files are read and then runs in parallel.
void ReadFile(const std::string& text, const std::string& fileName, std::vector<std::string>& errors,
              const ReadEntry& read, Pending& pending) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    errors.push_back(fileName + ": not valid JSON");
    return;
  }
  if (!doc.is_object()) {
    errors.push_back(fileName + ": must be an object of clips by name");
    return;
  }
  for (const auto& [name, desc] : doc.items()) {
    std::string where = fileName + ": \"" + name + "\": ";
    if (std::find(pending.names.begin(), pending.names.end(), name) != pending.names.end()) {
      errors.push_back(where + "another clip already has this name");
      continue;
    }
    if (auto job = read(desc, where, errors)) {
      pending.names.push_back(name);
      pending.jobs.push_back(std::move(*job));
    }
  }
}

std::map<std::string, Pcm> RenderAll(const Pending& pending) {
  std::vector<Pcm> pcm = RunRenderJobs(pending.jobs);
  std::map<std::string, Pcm> clips;
  for (size_t i = 0; i < pcm.size(); ++i) clips[pending.names[i]] = std::move(pcm[i]);
  return clips;
}

std::optional<RenderJob> ReadEffectJob(const nlohmann::json& j, const std::string& where,
                                       std::vector<std::string>& e) {
  auto def = ReadEffect(j, where, e);
  if (!def) return std::nullopt;
  return RenderJob([d = std::move(*def)] { return RenderEffect(d); });
}

std::optional<RenderJob> ReadTrackJob(const nlohmann::json& j, const std::string& where,
                                      std::vector<std::string>& e) {
  auto def = ReadTrack(j, where, e);
  if (!def) return std::nullopt;
  return RenderJob([d = std::move(*def)] { return RenderTrack(d); });
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::map<std::string, Pcm> RenderEffects(const std::string& jsonText, const std::string& fileName,
                                         std::vector<std::string>* errors) {
  std::vector<std::string> local;
  Pending pending;
  ReadFile(jsonText, fileName, errors ? *errors : local, ReadEffectJob, pending);
  return RenderAll(pending);
}

std::map<std::string, Pcm> RenderMusic(const std::string& jsonText, const std::string& fileName,
                                       std::vector<std::string>* errors) {
  std::vector<std::string> local;
  Pending pending;
  ReadFile(jsonText, fileName, errors ? *errors : local, ReadTrackJob, pending);
  return RenderAll(pending);
}

std::map<std::string, Pcm> RenderSoundLibrary(const std::string& resourcesDir, std::vector<std::string>* errors) {
  std::vector<std::string> local;
  std::vector<std::string>& out = errors ? *errors : local;
  Pending pending;
  // Music first: the longest renders start first.
  const std::pair<const char*, ReadEntry> files[] = {{"music.json", ReadTrackJob}, {"effects.json", ReadEffectJob}};
  for (const auto& [file, read] : files) {
    auto text = ReadWholeFile(resourcesDir + "/sound/" + file);
    if (!text) {
      out.push_back(std::string(file) + ": cannot be read from " + resourcesDir + "/sound");
      continue;
    }
    ReadFile(*text, file, out, read, pending);
  }
  return RenderAll(pending);
}

}  // namespace sv::synth
