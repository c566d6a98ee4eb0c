// Frame pacing: held to the display rate when the swap does not wait, left
// alone when it does.
#include <gtest/gtest.h>

#include "backends/desktop/frame_pacer.h"

namespace sv::desktop {
namespace {

// Runs `frames` frames of `work` seconds each on a simulated clock, sleeping
// as told; returns the mean time per frame over the last `tail` frames.
double MeanFrame(FramePacer& p, double& clock, int frames, double work, int tail) {
  double tailStart = 0;
  for (int i = 0; i < frames; ++i) {
    if (i == frames - tail) tailStart = clock;
    clock += work;
    clock += p.AfterSwap(clock);
  }
  return (clock - tailStart) / tail;
}

TEST(FramePacer, WithoutVsyncFastFramesAreHeldToTheDisplayRate) {
  FramePacer p(60, false);
  double clock = 0;
  EXPECT_NEAR(MeanFrame(p, clock, 200, 0.002, 100), 1.0 / 60, 1e-9);
  EXPECT_TRUE(p.limiting());
}

TEST(FramePacer, VsyncThatDoesNotWaitIsNoticedAndLimited) {
  FramePacer p(50, true);
  EXPECT_FALSE(p.limiting());
  double clock = 0;
  MeanFrame(p, clock, FramePacer::kSampleFrames + 1, 0.001, 1);
  EXPECT_TRUE(p.limiting());
  EXPECT_NEAR(MeanFrame(p, clock, 100, 0.001, 50), 0.02, 1e-9);
}

TEST(FramePacer, VsyncThatWaitsIsLeftAlone) {
  FramePacer p(60, true);
  double clock = 0, slept = 0;
  for (int i = 0; i < 300; ++i) {
    clock += 1.0 / 60;  // the swap itself waited for the display
    slept += p.AfterSwap(clock);
  }
  EXPECT_FALSE(p.limiting());
  EXPECT_EQ(slept, 0);
}

TEST(FramePacer, ALongFrameDoesNotCauseARushOfFramesAfterIt) {
  FramePacer p(60, false);
  double clock = 0;
  MeanFrame(p, clock, 10, 0.001, 1);
  clock += 0.5;  // a stall
  std::vector<double> sleeps;
  for (int i = 0; i < 5; ++i) {
    clock += 0.001;
    sleeps.push_back(p.AfterSwap(clock));
    clock += sleeps.back();
  }
  EXPECT_EQ(sleeps[0], 0) << "the late frame's successor starts at once";
  for (size_t i = 1; i < sleeps.size(); ++i) EXPECT_NEAR(sleeps[i], 1.0 / 60 - 0.001, 1e-9) << i;
}

TEST(FramePacer, UnknownDisplayRateMeansSixtyHertz) {
  EXPECT_DOUBLE_EQ(FramePacer(0, false).period(), 1.0 / 60);
  EXPECT_DOUBLE_EQ(FramePacer(144, false).period(), 1.0 / 144);
}

}  // namespace
}  // namespace sv::desktop
