// The random generator and the log.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/random.h"

using namespace sv;

// Reseeding between the two loops must bring the generator back to its first draw, so the second
// loop can be checked against the first one by one.
TEST(RandomTest, SameSeedSameDraws) {
  Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
  Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
}

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundAndCoverTheRest) {
  Random::Seed(7);
  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    int v = Random::Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    // The asserts above leave the test on a bad draw, so 3 to 7 map to slots 0 to 4 and the index
    // stays inside the array.
    ++seen[v - 3];
  }
  // 5000 draws over five values average 1000 each; 800 leaves room for chance but catches a value
  // that is skipped or rare.
  for (int s : seen) EXPECT_GT(s, 800);
  EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range yields its lower bound";
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(RandomTest, RealDrawsStayInsideBothEnds) {
  Random::Seed(9);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Range(0.f, 1.f);
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // An even generator puts about 20 of the 200000 draws within 1e-4 of each end.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
  for (int i = 0; i < 1000; ++i) {
    Vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
}

TEST(LogTest, BufferKeepsRecentLinesAndStaysBounded) {
  Log::SetSink(Log::Sink::None);
  Log::ClearBuffer();
  for (int i = 0; i < 10000; ++i) Log::Line("line " + std::to_string(i));
  EXPECT_LE(Log::Buffer().size(), 4000u);
  EXPECT_EQ(Log::Buffer().back(), "line 9999");
  EXPECT_TRUE(Log::Contains("line 9998"));
}
