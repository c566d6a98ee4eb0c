// Reading values out of scene data: each accessor checks the value's type and
// range, and a wrong one is told and gives the field's default.
#include "platform/props.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>

#include "platform/data.h"
#include "platform/data_internal.h"
#include "platform/log.h"

namespace sv {

using nlohmann::json;

namespace {
// These texts complete the sentence that Props::Wrong builds ("should be ..., not ..."), so they
// are worded as noun phrases.
constexpr const char* kNumber = "a number";
constexpr const char* kFloatRange = "a number within the range of a float (about ±3.4e38)";
constexpr const char* kWhole = "a whole number from -2147483648 to 2147483647";
constexpr const char* kVec = "a list of 2 or 3 numbers";
constexpr const char* kColour =
    "a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\")";

}  // namespace

// Writes out only on success, so a failed read leaves the caller's value alone. Whole numbers pass
// too. 1e39 is finite as a double but larger than FLT_MAX, so it is refused here and no infinity
// reaches a field.
bool ReadFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

namespace {
bool AsFloat(const json& v, float& out) { return ReadFloat(v, out); }

bool AsInt(const json& v, int& out) {
  // The unsigned test must come first, because is_number_integer() is true for unsigned values as
  // well. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
  }
  // A number written with a fraction or exponent counts when its value is whole: 3.0 gives 3,
  // while 2.5 and 3e9 are refused. Negating the range test makes a NaN fail too.
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The range check comes first: only then is the conversion defined.
    if (!(d >= INT_MIN && d <= INT_MAX) || d != std::trunc(d)) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

// Gives 0 to 15, or -1 for any other character, which AsColour takes as a refusal of the whole
// text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool AsColour(const json& v, Color& out) {
  if (v.is_array()) {
    if (v.size() < 3 || v.size() > 4) return false;
    // Alpha starts at 1, so a list of three numbers gives an opaque colour.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i)
      if (!AsFloat(v[i], c[i]) || c[i] < 0 || c[i] > 1) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (!v.is_string()) return false;
  std::string_view s = v.get_ref<const std::string&>();
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return false;
  // The length is 6 or 8 by now, so the digits fit in 32 bits and no shift drops one.
  uint32_t bits = 0;
  for (char ch : s) {
    int d = HexDigit(ch);
    if (d < 0) return false;
    bits = bits << 4 | static_cast<uint32_t>(d);
  }
  // Six digits carry no alpha, so full alpha is appended to give both forms the same layout.
  // "#80ff00" becomes 0x80ff00ff, whose top byte 128 gives a red of about 0.502.
  if (s.size() == 6) bits = bits << 8 | 0xff;
  out = {(bits >> 24 & 255) / 255.f, (bits >> 16 & 255) / 255.f, (bits >> 8 & 255) / 255.f, (bits & 255) / 255.f};
  return true;
}

// Reads a whole list or nothing: one bad element and the default stays.
template <class T, class Read>
std::vector<T> ReadList(const Props& p, const json* v, std::string_view key, std::vector<T> def,
                        const char* expected, Read read) {
  // A null v means the key is missing, which is no mistake, so nothing is told. An empty list is a
  // value of its own and replaces the default.
  if (!v) return def;
  if (!v->is_array()) {
    p.Wrong(key, expected);
    return def;
  }
  std::vector<T> out;
  out.reserve(v->size());
  for (const json& e : *v) {
    T x;
    if (!read(e, x)) {
      p.Wrong(key, expected);
      return def;
    }
    out.push_back(std::move(x));
  }
  return out;
}

bool AsText(const json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}
}  // namespace

std::string Shown(const json& v) {
  constexpr size_t kLongest = 60;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The cut counts bytes and may split a UTF-8 character. The replace handler below puts a
    // substitute for the broken piece, where the strict default would throw.
    json cut = s.size() > kLongest ? s.substr(0, kLongest) + "..." : s;
    return cut.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  // Lists and objects are named by kind when they hold more than 8 entries or their text passes 60
  // bytes, which keeps a log line short. Numbers, booleans and null are shown whole.
  const char* kind = v.is_array() ? "a list" : v.is_object() ? "an object" : nullptr;
  if (kind && v.size() > 8) return kind;
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  return kind && s.size() > kLongest ? kind : s;
}

// Gives the quoted name used in messages: path "sprite" and key "layer" make "sprite.layer", and
// an empty path leaves the key alone.
std::string KeyPath(const std::string& path, std::string_view key) {
  std::string s = "\"";
  if (!path.empty()) s += path + ".";
  s.append(key);
  s += '"';
  return s;
}

// ---- What a description's reading reports -------------------------------

void PropsReport::Problem(const std::string& text) const {
  // A kept list takes the problem even when the report is quiet; quiet only silences the log.
  if (kept_) kept_->push_back(text);
  else if (!quiet_) Log::Line(where_() + ": " + text);
}

// A quiet report keeps no record: nothing it would find is told.
void PropsReport::Seen(const json* node, const std::string& path) {
  if (quiet_) return;
  // Several views may be made of one object. They share a single record, under the path of the
  // first view, so a key read through one of them counts as read for all.
  for (const Node& n : nodes_)
    if (n.node == node) return;
  nodes_.push_back({node, path, {}});
}

void PropsReport::Read(const json* node, std::string_view key) {
  if (quiet_) return;
  for (Node& n : nodes_)
    if (n.node == node) {
      if (std::find(n.read.begin(), n.read.end(), key) == n.read.end()) n.read.emplace_back(key);
      return;
    }
}

// Compares the keys present in each recorded object with those asked for. It looks one level deep:
// a nested object is checked only if a view of it was made. The records hold bare pointers, so the
// JSON must still be alive here. Clearing them keeps a second call from repeating the messages.
void PropsReport::TellUnread() {
  for (const Node& n : nodes_)
    for (const auto& [key, value] : n.node->items())
      if (std::find(n.read.begin(), n.read.end(), key) == n.read.end())
        Problem("unknown key " + KeyPath(n.path, key) + " (nothing reads it)");
  nodes_.clear();
}

// ---- Props -------------------------------------------------------------

Props::Props(const json* node, PropsReport* report, std::string path)
    : node_(node), report_(report), path_(std::move(path)) {
  // Recording at construction, not at the first read, means that an object from which nothing is
  // read still has its keys told as unknown.
  if (report_ && node_ && node_->is_object()) report_->Seen(node_, path_);
}

const json* Props::Field(std::string_view key) const {
  if (!node_ || !node_->is_object()) return nullptr;
  // The key is noted before the lookup, so asking for it counts as reading it even if its value is
  // then refused. Noting an absent key does no harm, as TellUnread walks only the keys present.
  if (report_ && !report_->quiet()) report_->Read(node_, key);
  auto it = node_->find(key);
  return it == node_->end() ? nullptr : &*it;
}

std::string Props::KeyName(std::string_view key) const {
  if (report_ && report_->quiet()) return {};  // it names nothing: nothing is told
  std::string s = path_;
  if (!s.empty()) s += '.';
  s.append(key);
  return s;
}

void Props::Wrong(std::string_view key, std::string_view expected, std::string_view outcome) const {
  std::string found = "nothing";
  // Looks the value up directly instead of through Field, so composing a message does not mark a
  // key as read.
  if (node_ && node_->is_object())
    if (auto it = node_->find(key); it != node_->end()) found = Shown(*it);
  std::string text = KeyPath(path_, key) + " should be " + std::string(expected) + ", not " + found + "; " +
                     std::string(outcome);
  if (report_) report_->Problem(text);
  else Log::Line("Scene data: " + text);
}

bool Props::Has(std::string_view key) const { return Field(key) != nullptr; }
const json* Props::Raw(std::string_view key) const { return Field(key); }

float Props::Float(std::string_view key, float def) const {
  const json* v = Field(key);
  if (!v) return def;
  float out;
  if (AsFloat(*v, out)) return out;
  // Tells the two failures apart: 1e39 is a number but too large, while "fast" is no number at
  // all.
  Wrong(key, v->is_number() ? kFloatRange : kNumber);
  return def;
}

float Props::FloatIn(std::string_view key, float def, float lo, float hi) const {
  const json* v = Field(key);
  if (!v) return def;
  float out;
  // Both bounds are allowed. The default is not held to them, so a caller may pass one outside the
  // range as a sign that nothing was given.
  if (AsFloat(*v, out) && out >= lo && out <= hi) return out;
  std::ostringstream range;
  range << "a number from " << lo << " to " << hi;
  Wrong(key, range.str());
  return def;
}

int Props::Int(std::string_view key, int def) const {
  const json* v = Field(key);
  if (!v) return def;
  int out;
  if (AsInt(*v, out)) return out;
  Wrong(key, kWhole);
  return def;
}

bool Props::Bool(std::string_view key, bool def) const {
  const json* v = Field(key);
  if (!v) return def;
  // Only true and false count; 0, 1 and "true" are refused.
  if (v->is_boolean()) return v->get<bool>();
  Wrong(key, "true or false");
  return def;
}

std::string Props::Str(std::string_view key, std::string_view def) const {
  const json* v = Field(key);
  if (!v) return std::string(def);
  if (v->is_string()) return v->get<std::string>();
  Wrong(key, "a text");
  return std::string(def);
}

Vec3 Props::Vec(std::string_view key, Vec3 def) const {
  const json* v = Field(key);
  if (!v) return def;
  // A z left out is 0, not the default's z: [4, 5] with a default of {1, 2, 3} gives {4, 5, 0}. A
  // bad element ends the loop, and the partly filled array is then dropped.
  float c[3] = {0, 0, 0};
  bool ok = v->is_array() && v->size() >= 2 && v->size() <= 3;
  for (size_t i = 0; ok && i < v->size(); ++i) ok = AsFloat((*v)[i], c[i]);
  if (ok) return {c[0], c[1], c[2]};
  Wrong(key, kVec);
  return def;
}

Color Props::Rgba(std::string_view key, Color def) const {
  const json* v = Field(key);
  if (!v) return def;
  Color out;
  if (AsColour(*v, out)) return out;
  Wrong(key, kColour);
  return def;
}

std::vector<int> Props::Ints(std::string_view key, std::vector<int> def) const {
  return ReadList<int>(*this, Field(key), key, std::move(def), "a list of whole numbers", AsInt);
}

std::vector<float> Props::Floats(std::string_view key, std::vector<float> def) const {
  return ReadList<float>(*this, Field(key), key, std::move(def), "a list of numbers", AsFloat);
}

std::vector<std::string> Props::Strs(std::string_view key, std::vector<std::string> def) const {
  return ReadList<std::string>(*this, Field(key), key, std::move(def), "a list of texts", AsText);
}

namespace {
// An id by name; "" names none.
template <class Find>
int NamedId(const Props& p, const json* v, std::string_view key, int def, int none, Find find) {
  if (!v) return def;
  if (!v->is_string()) {
    p.Wrong(key, "a text");
    return def;
  }
  const std::string& n = v->get_ref<const std::string&>();
  // An empty name gives none, not def, so a description can take away a picture or clip that the
  // default would supply.
  return n.empty() ? none : find(n);
}

template <class Find>
std::vector<int> NamedIds(const Props& p, const json* v, std::string_view key, std::vector<int> def, Find find) {
  if (!v) return def;
  // All elements are checked before the first lookup, so a refused list triggers no find calls.
  if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_string(); })) {
    p.Wrong(key, "a list of texts");
    return def;
  }
  std::vector<int> out;
  out.reserve(v->size());
  for (const json& e : *v) out.push_back(find(e.get_ref<const std::string&>()));
  return out;
}
}  // namespace

SpriteId Props::Sprite(std::string_view key, SpriteId def) const {
  return NamedId(*this, Field(key), key, def, kNoSprite, Sprites::Find);
}
std::vector<SpriteId> Props::SpriteList(std::string_view key, std::vector<SpriteId> def) const {
  return NamedIds(*this, Field(key), key, std::move(def), Sprites::Find);
}
ClipId Props::Clip(std::string_view key, ClipId def) const {
  return NamedId(*this, Field(key), key, def, kNoClip, Clips::Find);
}
std::vector<ClipId> Props::ClipList(std::string_view key, std::vector<ClipId> def) const {
  return NamedIds(*this, Field(key), key, std::move(def), Clips::Find);
}
TemplateId Props::Template(std::string_view key, TemplateId def) const {
  return NamedId(*this, Field(key), key, def, kNoTemplate, Templates::Find);
}

std::optional<Props> Props::Section(std::string_view key) const {
  const json* v = Field(key);
  if (!v) return std::nullopt;
  if (!v->is_object()) {
    Wrong(key, "an object");
    // A value of the wrong type still gives a view, but an empty one, whose accessors return their
    // defaults without further messages. Only a missing key gives nullopt.
    v = nullptr;
  }
  return Props(v, report_, KeyName(key));
}

// Folds the missing key into an empty view too, so callers can read on without a test. The view
// keeps its report and path.
Props Props::Child(std::string_view key) const {
  std::optional<Props> p = Section(key);
  return p ? std::move(*p) : Props(nullptr, report_, KeyName(key));
}

}  // namespace sv
