// The key-value store, its memory medium, and the text of its file.
//
// The file, format version 1, is one JSON object in UTF-8:
//
//   {
//    "version": 1,
//    "int": {"BGM": 1, "Boom": 3, "Power": 1, "Stage": 3, ...},
//    "float": {"Score": 120.5, ...}
//   }
//
// - "int" holds whole numbers from -2147483648 to 2147483647; "float" holds
//   finite single-precision numbers, written in the fewest digits that read
//   back the same. A key is in one of the two at most. Both are always written.
// - "version" is a whole number from 1 up; a file without one is version 1.
// - Anything this store could not have written makes the whole file damaged:
//   a NUL byte, bytes that are not UTF-8, a key twice in one object, nesting
//   deeper than 64, a number no JSON writer gives (endless, or a whole number
//   beyond 64 bits), a value outside its section's range, a bad "version".
//   The store does not guess at such a file: it is kept aside whole (see
//   store_file.cpp). Whether a good number suits the game (a stage, a power
//   level) is for the game's readers to judge, key by key.
//
// Versioning. A later version may only add: keys in "int" and "float", and
// top-level sections of its own; it raises "version" when it adds sections.
// What "int", "float" and "version" hold never changes. A game that meets a
// file of a later version reads what it knows and writes everything else back
// unchanged, the version number included, so playing an older game never
// destroys a newer game's data. A change that an older game could not read
// right does not go into this file: it needs a file of another name.
#include "platform/store.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/log.h"

namespace sv {

namespace {

using Json = nlohmann::ordered_json;  // keeps a later version's keys in their order

constexpr size_t kMaxDepth = 64;

std::string Quote(const std::string& key) {
  std::string q = Json(key).dump(-1, ' ', true, Json::error_handler_t::replace);
  return q.size() > 48 ? q.substr(0, 44) + "...\"" : q;
}

// A first pass over the text for what the tree of values no longer shows:
// repeated keys, nesting, and numbers that could not have been written.
class Checker : public nlohmann::json_sax<Json> {
 public:
  std::string why;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t v, const string_t& text) override {
    if (!std::isfinite(v)) return Fail("a number too large for any writer: " + text.substr(0, 40));
    if (text.find_first_of(".eE") == std::string::npos)
      return Fail("a whole number beyond 64 bits: " + text.substr(0, 40));
    return true;
  }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t& k) override {
    if (!keys_.back().insert(k).second) return Fail("the key " + Quote(k) + " twice in one object");
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
    return Fail("not JSON at byte " + std::to_string(at));
  }

 private:
  std::vector<std::set<std::string>> keys_;  // one set for each open object or array
  bool Open() {
    keys_.emplace_back();
    if (keys_.size() > kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth));
    return true;
  }
  bool Close() {
    keys_.pop_back();
    return true;
  }
  bool Fail(std::string w) {
    if (why.empty()) why = std::move(w);
    return false;
  }
};

// A whole number from lo to hi (JSON's whole numbers from 0 up read as unsigned).
bool WholeIn(const Json& v, int64_t lo, int64_t hi) {
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    return u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
  }
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

bool Refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Past this a number no longer rounds to a finite float (half a step above FLT_MAX).
constexpr double kFloatLimit = 0x1.ffffffp127;

// The float written as the shortest decimal that reads back as the same float,
// never beyond FLT_MAX (the shortest form of FLT_MAX itself lies just above it).
double ShortestFloat(float f) {
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    double d = std::strtod(buf, nullptr);
    if (static_cast<float>(d) == f && std::fabs(d) <= FLT_MAX) return d;
  }
  return f;
}

}  // namespace

bool ParseStoreText(std::string_view text, StoreData& out, std::string* why) {
  if (text.find('\0') != std::string_view::npos) return Refuse(why, "a NUL byte");
  Checker check;
  if (!Json::sax_parse(text.begin(), text.end(), &check) || !check.why.empty())
    return Refuse(why, check.why.empty() ? "not JSON" : check.why);
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return Refuse(why, "not JSON");
  if (!j.is_object()) return Refuse(why, "not a JSON object");
  StoreData d;
  Json later = Json::object();
  for (auto& [section, val] : j.items()) {
    if (section == "version") {
      if (!WholeIn(val, 1, INT_MAX))
        return Refuse(why, "\"version\" is not a whole number from 1 up");
      d.version = static_cast<int>(val.get<int64_t>());
    } else if (section == "int" || section == "float") {
      if (!val.is_object()) return Refuse(why, "\"" + section + "\" is not an object");
      for (auto& [k, v] : val.items()) {
        if (section == "int") {
          if (!WholeIn(v, INT_MIN, INT_MAX))
            return Refuse(why, "\"int\" " + Quote(k) + " is not a whole number of 32 bits");
          d.ints[k] = static_cast<int>(v.get<int64_t>());
        } else {
          double x = v.is_number() ? v.get<double>() : NAN;
          if (!(std::fabs(x) < kFloatLimit))
            return Refuse(why, "\"float\" " + Quote(k) + " is not a finite single-precision number");
          d.floats[k] = static_cast<float>(x);
        }
      }
    } else {
      later[section] = val;
    }
  }
  for (auto& [k, v] : d.ints)
    if (d.floats.count(k)) return Refuse(why, Quote(k) + " is both an int and a float");
  if (!later.empty()) d.later = later.dump();
  out = std::move(d);
  return true;
}

namespace {
Json StoreJson(const StoreData& d) {
  Json j = Json::object();
  j["version"] = d.version;
  j["int"] = Json::object();
  for (auto& [k, v] : d.ints) j["int"][k] = v;
  j["float"] = Json::object();
  for (auto& [k, v] : d.floats) j["float"][k] = ShortestFloat(v);
  if (!d.later.empty()) {
    Json later = Json::parse(d.later, nullptr, false);
    if (later.is_object())
      for (auto& [k, v] : later.items())
        if (k != "version" && k != "int" && k != "float") j[k] = v;
  }
  return j;
}
}  // namespace

// A key the game made of bytes that are not UTF-8 is written with U+FFFD.
std::string StoreText(const StoreData& d) {
  return StoreJson(d).dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}
std::string StoreTextOneLine(const StoreData& d) {
  return StoreJson(d).dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

class MemoryStore : public StoreMedium {
 public:
  explicit MemoryStore(StoreData d) : d_(std::move(d)) {}
  StoreData Load() override { return d_; }
  bool Save(const StoreData& d) override {
    d_ = d;
    return true;
  }

 private:
  StoreData d_;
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
  // The file has no way to hold such a number and would read back damaged.
  if (!std::isfinite(v)) {
    Log::Line("The store refuses " + std::to_string(v) + " for \"" + std::string(key) + "\"; it keeps what it had");
    return;
  }
  auto& s = S().data;
  s.ints.erase(std::string(key));
  s.floats[std::string(key)] = v;
}
bool HasKey(std::string_view key) {
  auto& s = S().data;
  return s.ints.find(key) != s.ints.end() || s.floats.find(key) != s.floats.end();
}
void Flush() { S().medium->Save(S().data); }
void DeleteAll() {
  S().data.ints.clear();
  S().data.floats.clear();
}
const StoreData& data() { return S().data; }
}  // namespace Store

}  // namespace sv
