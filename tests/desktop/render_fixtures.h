// Small pictures made in code for the renderer's tests.
#pragma once
#include <cstdint>
#include <string>
#include "platform/sprite.h"

namespace sv::test {

// Bytes R,G,B,A as the sprite store keeps them.
constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

inline SpriteImage Solid(std::string name, int w, int h, uint32_t rgba, float ppu = 16) {
  SpriteImage img;
  img.name = std::move(name);
  img.width = w;
  img.height = h;
  img.ppu = ppu;
  img.rgba.assign(static_cast<size_t>(w) * h, rgba);
  return img;
}

// Every pixel different, so a copy that shifts or flips shows.
inline SpriteImage Numbered(std::string name, int w, int h) {
  SpriteImage img = Solid(std::move(name), w, h, 0);
  for (int i = 0; i < w * h; ++i) img.rgba[static_cast<size_t>(i)] = Rgba(uint8_t(i), uint8_t(i >> 8), 7, 255);
  return img;
}

}  // namespace sv::test
