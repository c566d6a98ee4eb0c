// Text resources by name from the resources folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sv::Resources {
void SetRoot(std::string dir);
const std::string& root();
// Finds the resources folder: a given one, beside the binary, installed, or the source tree.
std::string Locate(const std::string& given, const char* argv0);
// resources/text/NAME.txt. A name that could reach outside the folder is refused.
std::optional<std::string> LoadText(std::string_view name);
std::optional<std::string> ReadFile(std::string_view relativePath);
}  // namespace sv::Resources
