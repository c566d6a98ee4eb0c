// Reads the fields of one JSON object of sound data and collects what is
// wrong with them, so one bad entry is reported and skipped, never fatal.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sv::synth {

// A name or value from the data, in double quotes, for a message: control
// characters written as escapes (so a message stays one line) and a long
// text cut short.
std::string Quoted(std::string_view text);

class FieldReader {
 public:
  // `where` names the object in messages ("layer 2: "); problems go to `problems`.
  FieldReader(const nlohmann::json& obj, std::vector<std::string>& problems, std::string where = {});

  bool Has(std::string_view key) const;
  // A number within [lo, hi]. A missing key keeps `out`, or is a problem when required.
  void Number(std::string_view key, float& out, float lo, float hi, bool required = false);
  void Bool(std::string_view key, bool& out);
  void Text(std::string_view key, std::string& out, bool required = false);
  void NumberList(std::string_view key, std::vector<float>& out, float lo, float hi);
  // Any other key is a problem: a misspelt field must not be ignored silently.
  void OnlyKeys(std::initializer_list<std::string_view> known);
  void Problem(const std::string& text);
  // False, with a problem noted, when the entry is not a JSON object.
  bool IsObject();

 private:
  const nlohmann::json* Field(std::string_view key) const;

  const nlohmann::json& obj_;
  std::vector<std::string>& problems_;
  std::string where_;
};

}  // namespace sv::synth
