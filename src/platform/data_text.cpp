// The text of a scene or template file to JSON, within a depth any game needs.
#include <algorithm>

#include "platform/data_internal.h"
#include "platform/json_place.h"
#include "platform/log.h"

namespace sv {

using nlohmann::json;

namespace {
// How deeply lists and objects nest in the text, counted outside texts and
// comments (as the parser reads them), stopping once past `limit`.
int NestingDepth(std::string_view s, int limit) {
  int depth = 0, deepest = 0;
  for (size_t i = 0; i < s.size() && deepest <= limit; ++i) {
    char c = s[i];
    if (c == '"') {
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 1;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

std::optional<json> ParseDataText(std::string_view text, const std::string& origin) {
  // The parser keeps a stack of its own, but copying, patching and reading a
  // value go down it by recursion: past this depth they could overflow.
  // Checked before parsing: a parser callback would make big files quadratic.
  if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    Log::Line(origin + ": lists and objects nested deeper than " + std::to_string(kMaxJsonDepth) +
              " levels; the file is not read");
    return std::nullopt;
  }
  json j = json::parse(text.begin(), text.end(), nullptr, false, true);
  if (j.is_discarded()) {
    Log::Line(origin + ": not valid JSON at " + JsonSyntaxPlace(text, true) + "; the file is not read");
    return std::nullopt;
  }
  return j;
}

}  // namespace sv
