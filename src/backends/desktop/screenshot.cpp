/*
 * Writes RGBA pixels to a PNG file through stb_image_write, refusing sizes that do not match the
 * data.
 */
#include "backends/desktop/screenshot.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace sv::desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    if (error) *error = "no picture to save";
    return false;
  }
  // Cleared so that the message never blames an error left by some earlier call; still zero, it
  // names only the path.
  errno = 0;
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) return true;
  if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
  return false;
}

}  // namespace sv::desktop
