#include "synth/field_reader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sv::synth {

namespace {
// The key in quotes. Built by appending: a literal placed in front of a
// string trips a false -Wrestrict warning in g++ 12.
std::string Quote(std::string_view key) {
  std::string s;
  s.reserve(key.size() + 2);
  s += '"';
  s.append(key);
  s += '"';
  return s;
}

std::string Show(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

FieldReader::FieldReader(const nlohmann::json& obj, std::vector<std::string>& problems, std::string where)
    : obj_(obj), problems_(problems), where_(std::move(where)) {}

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
