/*
 * Checks a resources folder and words the result as one message. A bad root ends the check at
 * once; otherwise each problem is collected, so that one run names them all. Scenes are parsed and
 * checked for their object list, templates need one usable file, and pictures are only looked for
 * by extension.
 */
#include "scenes/resource_check.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json_place.h"

namespace {

namespace fs = std::filesystem;

// The file's JSON, or nothing with `why` saying what is wrong with it.
std::optional<nlohmann::json> ReadJson(const fs::path& file, std::string* why = nullptr) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (why) *why = "it cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last two arguments turn exceptions off and let comments through, so bad text comes back as
  // a discarded value.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (j.is_discarded()) {
    if (why) *why = "not valid JSON at " + sv::JsonSyntaxPlace(text.str(), true);
    return std::nullopt;
  }
  return j;
}

std::vector<fs::path> FilesOf(const fs::path& dir, const char* extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a folder that is not there gives an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == extension && e.is_regular_file(ec)) files.push_back(e.path());
  return files;
}

// What keeps the file from being a scene, or "" when it is one.
std::string SceneProblem(const fs::path& root, const char* file) {
  std::string why;
  auto j = ReadJson(root / file, &why);
  if (!j) return why;
  // The order matters: contains comes before the lookup, because [] on a missing key would add it.
  if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) return "it has no list of objects";
  return {};
}

bool HasTemplates(const fs::path& root) {
  // One non-empty JSON object is enough; unreadable files are passed over.
  for (const fs::path& f : FilesOf(root / "templates", ".json"))
    if (auto j = ReadJson(f); j && j->is_object() && !j->empty()) return true;
  return false;
}

}  // namespace

std::string MissingResources(const std::string& root) {
  std::error_code ec;
  const std::string where = "the resources folder \"" + root + "\"";
  if (!fs::exists(root, ec)) return where + " does not exist (give the game's folder with --resources DIR)";
  if (!fs::is_directory(root, ec)) return where + " is a file, not a folder";
  std::vector<std::string> missing;
  // The game starts at the title and ends in the end scene: all three must be there.
  auto scene = [&](const char* file, const char* what) {
    // An absent file and an unusable one are worded differently, the second with its reason.
    if (!fs::exists(fs::path(root) / file, ec)) {
      missing.push_back(std::string("the ") + what + " " + file);
    } else if (std::string why = SceneProblem(root, file); !why.empty()) {
      missing.push_back(std::string("a readable ") + what + " (" + file + " is not a scene: " + why + ")");
    }
  };
  scene("scenes/game.json", "play scene");
  if (!HasTemplates(root)) missing.push_back("the object templates templates/*.json");
  if (FilesOf(fs::path(root) / "sprites", ".spr").empty()) missing.push_back("the pictures sprites/*.spr");
  scene("scenes/title.json", "title scene");
  scene("scenes/end.json", "end scene");
  if (missing.empty()) return {};
  std::string message = where + " lacks ";
  for (size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) message += ", ";
    message += missing[i];
  }
  return message;
}
