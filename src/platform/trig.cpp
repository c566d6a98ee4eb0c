// Sine, cosine and atan2 by fixed polynomials, computed in double precision
// with nothing but +, -, *, / and sqrt (which IEEE makes exact to the last
// bit everywhere, with contraction into fused multiply-adds switched off),
// then rounded once to float. The same input gives the same bits on every C
// library and build.
#include <cmath>
#include <limits>

#include "platform/math.h"

namespace sv {

namespace {

constexpr double kPi = 3.14159265358979323846;
// pi/2 in two parts (the first has few enough bits that k * it is exact for
// any k below 2^20), so a reduction by whole quarter turns loses nothing.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;

// On |r| <= pi/4: Taylor series to r^13 and r^14, within 1e-15.
double SinPoly(double r) {
  double r2 = r * r;
  return r * (1 - r2 / 6 * (1 - r2 / 20 * (1 - r2 / 42 * (1 - r2 / 72 * (1 - r2 / 110 * (1 - r2 / 156))))));
}
double CosPoly(double r) {
  double r2 = r * r;
  return 1 - r2 / 2 * (1 - r2 / 12 * (1 - r2 / 30 * (1 - r2 / 56 * (1 - r2 / 90 * (1 - r2 / 132 * (1 - r2 / 182))))));
}

// sin (cosine: quarter + 1) of quarter turns plus r radians, |r| <= pi/4.
double OfQuarter(long long quarter, double r) {
  switch (quarter & 3) {
    case 0: return SinPoly(r);
    case 1: return CosPoly(r);
    case 2: return -SinPoly(r);
    default: return -CosPoly(r);
  }
}

float SinRadians(double x, int shift) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  double k = std::floor(x / (kPi / 2) + 0.5);
  double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
  return static_cast<float>(OfQuarter(static_cast<long long>(std::fmod(k, 4.0)) + shift, r));
}

float SinDegrees(double deg, int shift) {
  if (!std::isfinite(deg)) return std::numeric_limits<float>::quiet_NaN();
  // Degrees reduce exactly: a float's value minus a whole multiple of 90 is a
  // double without rounding.
  double k = std::floor(deg / 90 + 0.5);
  double r = (deg - k * 90) * (kPi / 180);
  return static_cast<float>(OfQuarter(static_cast<long long>(std::fmod(k, 4.0)) + shift, r));
}

// atan of 0 <= t <= 1: halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2))))
// to below tan(pi/16), then its series to t^21.
double AtanUnit(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1 + std::sqrt(1 + t * t));
  double t2 = t * t, sum = 0;
  for (int n = 10; n >= 0; --n) sum = (n % 2 ? -1.0 : 1.0) / (2 * n + 1) + t2 * sum;
  return 4 * t * sum;
}

}  // namespace

float Sin(float radians) { return SinRadians(radians, 0); }
float Cos(float radians) { return SinRadians(radians, 1); }
float SinDeg(float degrees) { return SinDegrees(degrees, 0); }
float CosDeg(float degrees) { return SinDegrees(degrees, 1); }

float Atan2(float yf, float xf) {
  double y = yf, x = xf;
  if (std::isnan(y) || std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
  const bool negY = std::signbit(y), negX = std::signbit(x);
  double ay = std::fabs(y), ax = std::fabs(x), a;  // the angle in the first quadrant
  if (ay == 0) {
    a = 0;
  } else if (ax == 0) {
    a = kPi / 2;
  } else if (std::isinf(ay) || std::isinf(ax)) {
    a = std::isinf(ay) ? (std::isinf(ax) ? kPi / 4 : kPi / 2) : 0;
  } else if (ay <= ax) {
    a = AtanUnit(ay / ax);
  } else {
    a = kPi / 2 - AtanUnit(ax / ay);
  }
  if (negX) a = kPi - a;  // x below zero (also -0): the left half
  return static_cast<float>(negY ? -a : a);
}

}  // namespace sv
