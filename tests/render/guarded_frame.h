// A pixel target for the CPU renderer's tests: w x h pixels inside a frame of
// guard pixels, which a renderer that writes out of bounds would change.
#pragma once
#include <cstdint>
#include <vector>
#include "render/pixel_target.h"

namespace sv::test {

constexpr uint32_t kGuard = 0x5a5a5a5au;

struct GuardedFrame {
  static constexpr int kBorder = 3;
  int w, h, pitch;
  std::vector<uint32_t> memory;
  GuardedFrame(int w, int h, uint32_t fill) : w(w), h(h), pitch(w + 2 * kBorder) {
    memory.assign(static_cast<size_t>(pitch) * (h + 2 * kBorder), kGuard);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) At(x, y) = fill;
  }
  uint32_t& At(int x, int y) { return memory[static_cast<size_t>((y + kBorder) * pitch + x + kBorder)]; }
  // Channels at these bit positions; by default bytes R,G,B,A.
  render::PixelTarget Target(int red = 0, int green = 8, int blue = 16) { return {&At(0, 0), w, h, pitch, red, green, blue}; }
  int GuardsChanged() const {
    int changed = 0;
    for (int y = -kBorder; y < h + kBorder; ++y)
      for (int x = -kBorder; x < w + kBorder; ++x)
        if (x < 0 || y < 0 || x >= w || y >= h)
          changed += memory[static_cast<size_t>((y + kBorder) * pitch + x + kBorder)] != kGuard;
    return changed;
  }
};

}  // namespace sv::test
