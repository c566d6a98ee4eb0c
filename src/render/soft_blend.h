// The CPU renderer's pixel arithmetic, byte for byte what Mesa's llvmpipe
// writes into an 8-bit framebuffer for the sprite shaders (found by drawing
// every texel, tint and background byte under it and comparing). Two
// channels are worked at once in the alternate bytes of a 32-bit word.
#pragma once
#include <cstdint>

namespace sv::render::soft {

// x * y / 255 as llvmpipe's blender takes it: (xy + xy/256 + 1/2) / 256,
// which is not always the nearest byte (233 * 226 / 255 = 206.502 gives 206).
constexpr uint32_t Mul8(uint32_t x, uint32_t y) {
  const uint32_t t = x * y;
  return (t + (t >> 8) + 128) >> 8;
}

// Mul8 of every byte of `px` by `a`.
constexpr uint32_t Mul8x4(uint32_t px, uint32_t a) {
  uint32_t lo = (px & 0x00ff00ffu) * a;
  uint32_t hi = (px >> 8 & 0x00ff00ffu) * a;
  lo = (lo + (lo >> 8 & 0x00ff00ffu) + 0x00800080u) >> 8 & 0x00ff00ffu;
  hi = (hi + (hi >> 8 & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
  return lo | hi;
}

// src over dst with weight a (0..255): src*a + dst*(255-a), every byte, the
// two products taken each by Mul8. No byte carries into the next: each sum
// is at most 255.
constexpr uint32_t Blend(uint32_t src, uint32_t dst, uint32_t a) {
  return Mul8x4(src, a) + Mul8x4(dst, 255 - a);
}

// The shaders' lowp product texel * tint as the byte it is blended as:
// llvmpipe holds lowp values in half floats, the texel cut down to one
// (truncated), the tint rounded to one, the product rounded, then taken to a
// byte to nearest. Indexed [texel * 256 + tint]; not always Mul8 nor the
// nearest byte (111 * 77 / 255 = 33.518 gives 33).
const uint8_t* LowpProducts();

}  // namespace sv::render::soft
