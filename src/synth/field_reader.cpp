/*
 * Checks single fields of a JSON object against a type and a range and copies good values out. The
 * typed readers look the key up through Field and report through Problem, which puts `where_`
 * before each message. On a problem the caller's variable keeps what it held, so defaults set
 * beforehand survive. Number, Bool, Text and NumberList return no status: a caller learns of a
 * failure from the growth of the problem list.
 */
#include "synth/field_reader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sv::synth {

std::string Quoted(std::string_view text) {
  // Counts bytes of input, before escaping: a newline takes one of the 40 but adds two characters
  // to the result.
  constexpr size_t kLongest = 40;
  std::string q = "\"";
  for (size_t i = 0; i < text.size() && i < kLongest; ++i) {
    // Unsigned, since where char is signed a byte above 0x7f would be negative, pass for a control
    // character and index `hex` below zero.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      q += c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string("\\x") + hex[c >> 4] + hex[c & 15];
    } else {
      q += static_cast<char>(c);
    }
  }
  if (text.size() > kLongest) q += "...";
  return q + "\"";
}

namespace {
// The key in quotes (a key is data too: it may hold anything).
std::string Quote(std::string_view key) { return Quoted(key); }

std::string Show(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

// Keeps references to the object and the list, so both must outlive the reader; `where` is held by
// value.
FieldReader::FieldReader(const nlohmann::json& obj, std::vector<std::string>& problems, std::string where)
    : obj_(obj), problems_(problems), where_(std::move(where)) {}

// Null stands for a missing key and also for an entry that is no object, so lookups stay valid
// after IsObject returned false.
const nlohmann::json* FieldReader::Field(std::string_view key) const {
  if (!obj_.is_object()) return nullptr;
  auto it = obj_.find(key);
  return it == obj_.end() ? nullptr : &*it;
}

bool FieldReader::Has(std::string_view key) const { return Field(key) != nullptr; }

void FieldReader::Problem(const std::string& text) { problems_.push_back(where_ + text); }

bool FieldReader::IsObject() {
  if (obj_.is_object()) return true;
  Problem("must be an object");
  return false;
}

void FieldReader::Number(std::string_view key, float& out, float lo, float hi, bool required) {
  const nlohmann::json* f = Field(key);
  if (!f) {
    if (required) Problem(std::string("missing ") + Quote(key));
    return;
  }
  if (!f->is_number()) {
    Problem(Quote(key) + " must be a number");
    return;
  }
  double v = f->get<double>();
  // NaN compares false with both bounds, so isfinite has to catch it.
  if (!std::isfinite(v) || v < lo || v > hi) {
    Problem(Quote(key) + " is " + Show(static_cast<float>(v)) + ", outside " + Show(lo) +
            ".." + Show(hi));
    return;
  }
  out = static_cast<float>(v);
}

void FieldReader::Bool(std::string_view key, bool& out) {
  const nlohmann::json* f = Field(key);
  if (!f) return;
  if (!f->is_boolean()) {
    Problem(Quote(key) + " must be true or false");
    return;
  }
  out = f->get<bool>();
}

void FieldReader::Text(std::string_view key, std::string& out, bool required) {
  const nlohmann::json* f = Field(key);
  if (!f) {
    if (required) Problem(std::string("missing ") + Quote(key));
    return;
  }
  if (!f->is_string()) {
    Problem(Quote(key) + " must be a text");
    return;
  }
  out = f->get<std::string>();
}

void FieldReader::NumberList(std::string_view key, std::vector<float>& out, float lo, float hi) {
  const nlohmann::json* f = Field(key);
  if (!f) return;
  if (!f->is_array()) {
    Problem(Quote(key) + " must be a list of numbers");
    return;
  }
  // Gathered aside so that a bad element halfway leaves `out` as it was, not half filled.
  std::vector<float> values;
  for (const auto& e : *f) {
    if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < lo || e.get<double>() > hi) {
      Problem(Quote(key) + " must hold numbers within " + Show(lo) + ".." + Show(hi));
      return;
    }
    values.push_back(e.get<float>());
  }
  out = std::move(values);
}

void FieldReader::OnlyKeys(std::initializer_list<std::string_view> known) {
  if (!obj_.is_object()) return;
  for (const auto& [key, value] : obj_.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) Problem(std::string("unknown field ") + Quote(key));
  }
}

}  // namespace sv::synth
