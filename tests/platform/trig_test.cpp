// The engine's own trigonometry: close to the true values everywhere the game
// turns things, exact where a quarter turn should be, and the same bits on
// every build (the golden values below were taken from the release build; the
// sanitizer build and the browser's must give them too).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math.h"

namespace svtest {
namespace {

// Measures the engine's sine, cosine, arc tangent and rotation in three ways. Sweeps compare them
// with the standard library in double precision, tables demand equality at chosen angles, and the
// last test compares raw bit patterns. The tests are independent of each other and need no booted
// game; they share only this constant.
constexpr double kPi = 3.14159265358979323846;

TEST(Trig, WithinAMillionthOfTheTrueValueOverManyTurns) {
  double worst = 0;
  for (int i = -200000; i <= 200000; ++i) {
    float x = static_cast<float>(i) * 0.00731f;  // about +-1460 radians, 233 turns
    // The reference takes the already rounded float, widened to double, so both sides see the same
    // argument. Near 1460 radians neighbouring floats lie about 0.00012 apart, so a reference
    // worked out from i in double would blame the engine for that rounding.
    worst = std::max(worst, std::fabs(sv::Sin(x) - std::sin(static_cast<double>(x))));
    worst = std::max(worst, std::fabs(sv::Cos(x) - std::cos(static_cast<double>(x))));
    float d = static_cast<float>(i) * 0.0379f;  // about +-7580 degrees
    double r = static_cast<double>(d) * kPi / 180;
    worst = std::max(worst, std::fabs(sv::SinDeg(d) - std::sin(r)));
    worst = std::max(worst, std::fabs(sv::CosDeg(d) - std::cos(r)));
  }
  EXPECT_LT(worst, 1e-6);
}

TEST(Trig, QuarterTurnsInDegreesAreExact) {
  struct Case { float deg, sin, cos; };
  for (Case c : {Case{0, 0, 1}, Case{90, 1, 0}, Case{180, 0, -1}, Case{270, -1, 0}, Case{-90, -1, 0},
                 Case{360, 0, 1}, Case{-450, -1, 0}, Case{3600, 0, 1}}) {
    // Float equality treats -0 and 0 as equal, so the sign of a zero is not checked here. Whole
    // turns must drop out exactly: -450 is -360 - 90 and gives -1 and 0.
    EXPECT_EQ(sv::SinDeg(c.deg), c.sin) << c.deg;
    EXPECT_EQ(sv::CosDeg(c.deg), c.cos) << c.deg;
  }
  // A positive angle turns the x axis towards the y axis.
  sv::Vec2 turned = sv::RotateDeg({2, 0}, 90);
  EXPECT_EQ(turned, sv::Vec2(0, 2));
}

TEST(Trig, Atan2FindsTheAngleInEveryQuadrantWithTheCLibrarysSpecialCases) {
  for (int i = 0; i < 3600; ++i) {
    // The half step keeps samples off the axes and off the jump between -pi and pi: they run from
    // 0.05 degrees above -180 to 0.05 below 180, in steps of 0.1.
    double a = -kPi + (i + 0.5) * (2 * kPi / 3600);
    for (float r : {1e-3f, 1.f, 250.f}) {
      float y = static_cast<float>(r * std::sin(a)), x = static_cast<float>(r * std::cos(a));
      EXPECT_NEAR(sv::Atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x)), 1e-6) << y << ", " << x;
    }
  }
  const float inf = std::numeric_limits<float>::infinity();
  struct Case { float y, x; double want; };
  for (Case c : {Case{0.f, 1.f, 0}, Case{0.f, -1.f, kPi}, Case{-0.f, -1.f, -kPi}, Case{1.f, 0.f, kPi / 2},
                 Case{-1.f, 0.f, -kPi / 2}, Case{0.f, -0.f, kPi}, Case{inf, inf, kPi / 4}, Case{-inf, -inf, -3 * kPi / 4},
                 Case{1.f, -inf, kPi}, Case{inf, 3.f, kPi / 2}}) {
    EXPECT_EQ(sv::Atan2(c.y, c.x), static_cast<float>(c.want)) << c.y << ", " << c.x;
  }
  // Needs signbit, since an equality check would also accept +0.
  EXPECT_TRUE(std::signbit(sv::Atan2(-0.f, 1.f)));
  EXPECT_TRUE(std::isnan(sv::Atan2(std::nanf(""), 1.f)));
  EXPECT_TRUE(std::isnan(sv::Sin(inf)));
  EXPECT_TRUE(std::isnan(sv::CosDeg(std::nanf(""))));
}

TEST(Trig, TheSameBitsOnEveryBuild) {
  struct Case { float x; uint32_t sin, cos; };
  // Nine significant digits pin down a float exactly. 3.14159274f lies just above pi, so its sine
  // has the sign bit set.
  for (Case c : {Case{0.100000001f, 0x3dcc7577u, 0x3f7eb898u}, Case{1.f, 0x3f576aa4u, 0x3f0a5140u},
                 Case{-2.5f, 0xbf193578u, 0xbf4d17bfu}, Case{3.14159274f, 0xb3bbbd2eu, 0xbf800000u},
                 Case{100.f, 0xbf01a12eu, 0x3f5cc0eeu}, Case{-12345.6777f, 0x3f344b08u, 0x3f35be20u}}) {
    EXPECT_EQ(std::bit_cast<uint32_t>(sv::Sin(c.x)), c.sin) << c.x;
    EXPECT_EQ(std::bit_cast<uint32_t>(sv::Cos(c.x)), c.cos) << c.x;
  }
  for (Case c : {Case{33.2999992f, 0x3f0c8cc2u, 0x3f55f779u}, Case{-721.5f, 0xbcd6710au, 0x3f7fe98bu},
                 Case{1000000.5f, 0xbf7bb698u, 0x3e3a9bf3u}}) {
    EXPECT_EQ(std::bit_cast<uint32_t>(sv::SinDeg(c.x)), c.sin) << c.x;
    EXPECT_EQ(std::bit_cast<uint32_t>(sv::CosDeg(c.x)), c.cos) << c.x;
  }
  struct Angle { float y, x; uint32_t bits; };
  for (Angle c : {Angle{1, 2, 0x3eed6338u}, Angle{-3, 0.5f, 0xbfb3ec43u}, Angle{0.25f, -7, 0x4046c6f6u},
                  Angle{-0.00100000005f, -0.00100000005f, 0xc016cbe4u}})
    EXPECT_EQ(std::bit_cast<uint32_t>(sv::Atan2(c.y, c.x)), c.bits) << c.y << ", " << c.x;
}

}  // namespace
}  // namespace svtest
