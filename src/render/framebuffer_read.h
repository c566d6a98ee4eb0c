// Reading back what was drawn (screenshots, tests).
#pragma once
#include <cstdint>
#include <vector>
#include "render/gl_functions.h"

namespace sv::render {

// The current framebuffer's pixels as R,G,B,A bytes, top row first, alpha
// forced opaque (the window's alpha channel means nothing on screen).
std::vector<uint8_t> ReadPixelsTopDown(const Gl& gl, int width, int height);

}  // namespace sv::render
