#include "render/soft_blend.h"

#include <array>
#include <cmath>

namespace sv::render::soft {
namespace {

// `x` (>= 0) to the 11 significant bits of a half float, rounded to nearest
// (ties to even) or truncated. No value here is small enough to be subnormal.
float Half(float x, bool truncate) {
  if (x == 0) return 0;
  int e = 0;
  const float m = std::frexp(x, &e);  // x = m * 2^e, 0.5 <= m < 1
  const float scaled = std::ldexp(m, 11);
  return std::ldexp(truncate ? std::floor(scaled) : std::nearbyint(scaled), e - 11);
}

std::array<uint8_t, 256 * 256> Products() {
  std::array<uint8_t, 256 * 256> p{};
  for (int texel = 0; texel < 256; ++texel)
    for (int tint = 0; tint < 256; ++tint) {
      const float product = Half(Half(texel / 255.0f, true) * Half(tint / 255.0f, false), false);
      p[static_cast<size_t>(texel * 256 + tint)] = static_cast<uint8_t>(std::nearbyint(product * 255.0f));
    }
  return p;
}

}  // namespace

const uint8_t* LowpProducts() {
  static const std::array<uint8_t, 256 * 256> products = Products();
  return products.data();
}

}  // namespace sv::render::soft
