/*
 * Reads the framebuffer with glReadPixels and reverses the rows, since OpenGL delivers the bottom
 * one first.
 */
#include "render/framebuffer_read.h"

#include <cstring>

namespace sv::render {

std::vector<uint8_t> ReadPixelsTopDown(const Gl& gl, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * height), out(row * height);
  // Asks for rows without gaps, as the row size assumes; the setting stays in the context
  // afterwards.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[row * y], &bottomUp[row * (height - 1 - y)], row);
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

}  // namespace sv::render
