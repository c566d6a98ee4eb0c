#include "platform/json_place.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace sv {

namespace {

// Takes every event and keeps where the reader gave up. The reader tells it
// instead of throwing, so this works where exceptions are not caught (the
// browser build).
struct ErrorPlace {
  using json = nlohmann::json;
  size_t byte = 0;
  bool failed = false;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(size_t) { return true; }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception&) {
    failed = true;
    byte = position;
    return false;
  }
};

}  // namespace

std::string JsonSyntaxPlace(std::string_view text, bool comments) {
  ErrorPlace sax;
  nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true, comments);
  if (!sax.failed) return {};
  size_t at = std::min(sax.byte == 0 ? size_t{0} : sax.byte - 1, text.size());  // counted from 1
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
  size_t lineStart = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

}  // namespace sv
