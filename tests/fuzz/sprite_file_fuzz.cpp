// Feeds bytes to the reader of our sprite files (.spr). Whatever the bytes: no
// crash, no sanitizer report, every problem told as "FILE:LINE: what" once
// (not once per pixel), and every picture it gives whole: its pixels fill
// its size, and its size in the world is a finite one.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sprite_file.h"

namespace {
void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "sprite file fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sv::SpriteFileResult r = sv::ParseSpriteFile(text, "fuzz.spr");
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  Expect(r.errors.size() <= 2 * lines + 1, "problems are told per line (and one for the end), not per pixel");
  for (const std::string& e : r.errors) {
    Expect(e.rfind("fuzz.spr:", 0) == 0, "a problem names the file");
    Expect(e.find('\n') == std::string::npos, "a problem is one line");
  }
  for (const sv::SpriteImage& img : r.images) {
    Expect(img.width > 0 && img.height > 0, "a picture has pixels");
    Expect(img.rgba.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height),
           "a picture's pixels fill its size");
    sv::Vec2 world = img.worldSize();
    Expect(std::isfinite(world.x) && std::isfinite(world.y) && world.x > 0 && world.y > 0,
           "a picture's size in the world is finite");
  }
  return 0;
}
