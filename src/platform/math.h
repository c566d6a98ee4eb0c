// Small value types of the 2D world: vectors, colours and angle helpers.
#pragma once
#include <cmath>

namespace sv {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // A zero vector stays zero instead of turning into NaNs.
  Vec2 Normalized() const {
    float l = Length();
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{0, 0};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  bool operator==(const Vec3&) const = default;
  Vec2 xy() const { return {x, y}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

constexpr float kDegToRad = 0.017453292f;

// Trigonometry of our own (trig.cpp). C libraries round sin, cos and atan2
// differently (glibc, musl, the browser's), and one ulp apart is another game
// a few seconds later: game logic and the engine use these, which give the
// same bits on every build. Square roots may come from std::sqrt, which IEEE
// rounds correctly everywhere. Not for drawing or sound, which may use the C
// library's.
float Sin(float radians);
float Cos(float radians);
// Exact at whole multiples of 90 degrees: SinDeg(180) is 0, not 8.7e-8.
float SinDeg(float degrees);
float CosDeg(float degrees);
// The angle of (x, y) in radians, -pi..pi, with the C library's signs and
// special cases (atan2(0, -1) is pi, atan2(-0, -1) is -pi).
float Atan2(float y, float x);

// `v` truncated toward zero into [lo, hi]; NaN gives lo. The clamp comes
// before the conversion, in floating point, so no value makes it overflow.
inline int TruncClamped(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int>(v);
}

inline Vec2 RotateDeg(Vec2 v, float deg) {
  float c = CosDeg(deg), s = SinDeg(deg);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace sv
