// The key-value store and its media: memory, and one JSON file on disk.
//
// File format: {"int": {"Stage": 3, ...}, "float": {"Score": 120.0, ...}}.
// It is written whole on every flush, atomically: a temporary file in the same
// folder is written and synced, then renamed over the old one, so a crash or a
// power cut leaves either the old or the new file, never half of one.
#include "platform/store.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "platform/log.h"

namespace sv {

std::string StoreToJson(const StoreData& d) {
  nlohmann::json j = {{"int", nlohmann::json::object()}, {"float", nlohmann::json::object()}};
  for (auto& [k, v] : d.ints) j["int"][k] = v;
  for (auto& [k, v] : d.floats) j["float"][k] = v;
  return j.dump(1) + "\n";
}

bool StoreFromJson(std::string_view text, StoreData& out) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  StoreData d;
  for (auto& [section, val] : j.items()) {
    if (section != "int" && section != "float") return false;
    if (!val.is_object()) return false;
    for (auto& [k, v] : val.items()) {
      // A value the store could not have written is damage, not a number to squeeze.
      if (section == "int") {
        if (!v.is_number_integer()) return false;
        if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t{INT_MAX}
                                   : v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX)
          return false;
        d.ints[k] = static_cast<int>(v.get<int64_t>());
      } else {
        if (!v.is_number()) return false;
        double x = v.get<double>();
        if (!std::isfinite(x) || std::fabs(x) > FLT_MAX) return false;
        d.floats[k] = static_cast<float>(x);
      }
    }
  }
  out = std::move(d);
  return true;
}

namespace {

class MemoryStore : public StoreMedium {
 public:
  explicit MemoryStore(StoreData d) : d_(std::move(d)) {}
  StoreData Load() override { return d_; }
  bool Save(const StoreData& d) override { d_ = d; return true; }

 private:
  StoreData d_;
};

class FileStore : public StoreMedium {
 public:
  explicit FileStore(std::string path) : path_(std::move(path)) {}

  StoreData Load() override {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return {};  // no file yet: a first run
    std::stringstream ss;
    ss << in.rdbuf();
    StoreData d;
    if (StoreFromJson(ss.str(), d)) return d;
    // Keep the damaged file aside instead of overwriting it on the next flush.
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".bad", ec);
    Log::Line("Saved data in " + path_ + " is damaged and was read as empty; the file is kept as " +
              path_ + ".bad");
    return {};
  }

  bool Save(const StoreData& d) override {
    std::string text = StoreToJson(d);
    std::filesystem::path p(path_);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::string tmp = path_ + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
      Log::Line("Could not write saved data to " + tmp);
      return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
    ok = fsync(fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
      std::filesystem::rename(tmp, path_, ec);
      ok = !ec;
    }
    if (!ok) {
      std::filesystem::remove(tmp, ec);
      Log::Line("Could not write saved data to " + path_);
    }
    return ok;
  }

 private:
  std::string path_;
};

struct StoreState {
  std::unique_ptr<StoreMedium> medium = std::make_unique<MemoryStore>(StoreData{});
  StoreData data;
};
StoreState& S() {
  static StoreState* s = new StoreState();
  return *s;
}

}  // namespace

std::unique_ptr<StoreMedium> MakeMemoryStore(StoreData initial) {
  return std::make_unique<MemoryStore>(std::move(initial));
}
std::unique_ptr<StoreMedium> MakeFileStore(std::string path) { return std::make_unique<FileStore>(std::move(path)); }

std::string DefaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/starveil/save.json";
}

namespace Store {
void SetMedium(std::unique_ptr<StoreMedium> m) {
  auto& s = S();
  s.medium = std::move(m);
  s.data = s.medium->Load();
}
int GetInt(std::string_view key) {
  auto& d = S().data.ints;
  auto it = d.find(key);
  return it == d.end() ? 0 : it->second;
}
float GetFloat(std::string_view key) {
  auto& d = S().data.floats;
  auto it = d.find(key);
  return it == d.end() ? 0.f : it->second;
}
void SetInt(std::string_view key, int v) {
  auto& s = S().data;
  s.floats.erase(std::string(key));
  s.ints[std::string(key)] = v;
}
void SetFloat(std::string_view key, float v) {
  auto& s = S().data;
  s.ints.erase(std::string(key));
  s.floats[std::string(key)] = v;
}
bool HasKey(std::string_view key) {
  auto& s = S().data;
  return s.ints.find(key) != s.ints.end() || s.floats.find(key) != s.floats.end();
}
void Flush() { S().medium->Save(S().data); }
void DeleteAll() { S().data = {}; }
const StoreData& data() { return S().data; }
}  // namespace Store

}  // namespace sv
