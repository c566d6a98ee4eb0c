// Where a text stops being JSON, so that the log line naming a damaged file
// also says where to look.
#pragma once
#include <string>
#include <string_view>

namespace sv {

// "line L, column C" where the JSON reader gave up: the last character of the
// first token it could not take (one past the end for a text cut short), or
// "" when the text is JSON.
// `comments`: // and /* */ comments are allowed, as in scene data.
std::string JsonSyntaxPlace(std::string_view text, bool comments);

}  // namespace sv
