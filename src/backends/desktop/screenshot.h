// PNG files of what the window shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sv::desktop {

// `rgba`: width*height pixels, top row first. False with the reason in `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace sv::desktop
