// The resources folder and text resources by name.
#include "platform/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace sv::Resources {

namespace {
// Allocated once and never deleted, so the path can still be read while other statics are being
// destroyed at exit.
std::string& Root() {
  static std::string* r = new std::string("resources");
  return *r;
}

// Names come from the game, but a name must never reach outside the folder.
bool SafeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.front() == '\\') return false;
  if (p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // The test is <= so that a trailing slash still yields one last, empty part, which is refused:
  // "a/" gives "a", then "".
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    std::string_view part = p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Only a whole part counts: "text/../x" fails at its second part, while "a..b" passes. "a//b"
    // fails on the empty part.
    if (part == ".." || part.empty()) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool IsResources(const std::filesystem::path& p) {
  // With an error code the check yields false for a folder that is missing or cannot be read,
  // instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(p / "templates", ec) || std::filesystem::is_directory(p / "text", ec);
}
}  // namespace

void SetRoot(std::string dir) { Root() = std::move(dir); }
const std::string& root() { return Root(); }

std::string Locate(const std::string& given, const char* argv0) {
  namespace fs = std::filesystem;
  // A given folder is taken as it is, without the IsResources test, so a mistyped one shows only
  // when files fail to load.
  if (!given.empty()) return given;
  std::error_code ec;
  if (argv0) {
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec).parent_path();
    for (fs::path c : {exe / "resources", exe / "../share/starveil/resources", exe / "../resources"})
      if (IsResources(c)) return c.lexically_normal().string();
  }
#ifdef STARVEIL_SOURCE_RESOURCES
  if (IsResources(STARVEIL_SOURCE_RESOURCES)) return STARVEIL_SOURCE_RESOURCES;
#endif
  return "resources";
}

std::optional<std::string> ReadFile(std::string_view relativePath) {
  if (!SafeRelative(relativePath)) {
    Log::Line("Refused resource path \"" + std::string(relativePath) + "\"");
    return std::nullopt;
  }
  std::ifstream in(Root() + "/" + std::string(relativePath), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  // An empty file sets the fail bit of ss, but str() is still "", so the caller gets an empty text
  // and not nullopt.
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::string> LoadText(std::string_view name) {
  // Keeps names directly inside text/. The other checks are left to ReadFile; ".." becomes the
  // plain file name "...txt" there.
  if (name.find('/') != std::string_view::npos) {
    Log::Line("Refused text resource name \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  return ReadFile("text/" + std::string(name) + ".txt");
}

}  // namespace sv::Resources
