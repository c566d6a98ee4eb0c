// A frame's pixels in memory, as the CPU renderer draws them, and where the
// channels sit in each 32-bit pixel.
#pragma once
#include <cstdint>

namespace sv::render {

// Where a frame is drawn: 32-bit pixels, rows top first.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // pixels from one row's start to the next's
  // Bit positions of red, green and blue in a pixel; the fourth byte is
  // written as 0xff.
  int redShift = 16, greenShift = 8, blueShift = 0;
};

// Bit positions of the four channels; alpha takes the byte the others leave.
struct PixelOrder {
  int red = 0, green = 8, blue = 16, alpha = 24;  // the atlas pages' own: bytes R,G,B,A
  bool operator==(const PixelOrder&) const = default;
  uint32_t alphaMask() const { return 0xffu << alpha; }
  // A pixel of bytes R,G,B,A in this order.
  uint32_t FromRgba(uint32_t rgba) const {
    return (rgba & 0xffu) << red | (rgba >> 8 & 0xffu) << green | (rgba >> 16 & 0xffu) << blue |
           (rgba >> 24) << alpha;
  }
  // A pixel of `from`'s order in this one.
  uint32_t From(const PixelOrder& from, uint32_t px) const {
    return (px >> from.red & 0xffu) << red | (px >> from.green & 0xffu) << green |
           (px >> from.blue & 0xffu) << blue | (px >> from.alpha & 0xffu) << alpha;
  }
};

// The target's order; false when its shifts are not three different whole bytes.
inline bool OrderOf(const PixelTarget& t, PixelOrder* order) {
  auto byte = [](int s) { return s == 0 || s == 8 || s == 16 || s == 24; };
  if (!byte(t.redShift) || !byte(t.greenShift) || !byte(t.blueShift) || t.redShift == t.greenShift ||
      t.redShift == t.blueShift || t.greenShift == t.blueShift)
    return false;
  *order = {t.redShift, t.greenShift, t.blueShift, 48 - t.redShift - t.greenShift - t.blueShift};
  return true;
}

}  // namespace sv::render
