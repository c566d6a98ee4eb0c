#include "scenes/resource_check.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::optional<nlohmann::json> ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

std::vector<fs::path> FilesOf(const fs::path& dir, const char* extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == extension && e.is_regular_file(ec)) files.push_back(e.path());
  return files;
}

bool HasScene(const fs::path& root, const char* file) {
  auto j = ReadJson(root / file);
  return j && j->is_object() && j->contains("objects") && (*j)["objects"].is_array();
}

bool HasTemplates(const fs::path& root) {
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
  if (!fs::exists(fs::path(root) / "scenes/game.json", ec))
    missing.push_back("the play scene scenes/game.json");
  else if (!HasScene(root, "scenes/game.json"))
    missing.push_back("a readable play scene (scenes/game.json is not a scene)");
  if (!HasTemplates(root)) missing.push_back("the object templates templates/*.json");
  if (FilesOf(fs::path(root) / "sprites", ".spr").empty()) missing.push_back("the pictures sprites/*.spr");
  // The game starts at the title and ends in the end scene: both must be there.
  for (auto [file, what] : {std::pair{"scenes/title.json", "the title scene"}, std::pair{"scenes/end.json", "the end scene"}})
    if (!HasScene(root, file)) missing.push_back(std::string(what) + " " + file);
  if (missing.empty()) return {};
  std::string message = where + " lacks ";
  for (size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) message += ", ";
    message += missing[i];
  }
  return message;
}
