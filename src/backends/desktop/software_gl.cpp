#include "backends/desktop/software_gl.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sv::desktop {

bool IsSoftwareRasterizer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's llvmpipe and softpipe (and its old swrast: "Software Rasterizer"),
  // Google's SwiftShader, Microsoft's WARP ("Basic Render Driver").
  for (std::string_view name : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader", "basic render driver"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace sv::desktop
