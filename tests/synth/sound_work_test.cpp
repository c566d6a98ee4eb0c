// Sound made in the background: on a worker thread or in slices per frame,
// the same clips come out; the clip asked for goes next; a paused worker
// rests; stopping mid-work leaves nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "synth/effect.h"
#include "synth/sound_library.h"
#include "synth/sound_work.h"

namespace svtest {
namespace {

using sv::synth::SoundJob;
using sv::synth::SoundWork;

// Needs `units` of work; counts its steps and its end.
class CountingJob : public SoundJob {
 public:
  CountingJob(int t, size_t units, std::atomic<int>* destroyed = nullptr) : left_(units), destroyed_(destroyed) {
    tag = t;
  }
  ~CountingJob() override {
    if (destroyed_) ++*destroyed_;
  }
  bool Step(size_t& budget) override {
    ++steps;
    const size_t n = std::min(left_, std::max<size_t>(budget, 1));
    left_ -= n;
    budget -= std::min(n, budget);
    return left_ == 0;
  }
  std::atomic<int> steps{0};

 private:
  size_t left_;
  std::atomic<int>* destroyed_;
};

std::vector<int> Tags(const std::vector<std::unique_ptr<SoundJob>>& jobs) {
  std::vector<int> tags;
  for (const auto& j : jobs) tags.push_back(j->tag);
  return tags;
}

// Runs until every job is done: slices as a frame loop would, or waiting on the worker.
std::vector<std::unique_ptr<SoundJob>> Finish(SoundWork& work, size_t count) {
  std::vector<std::unique_ptr<SoundJob>> done;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (done.size() < count && std::chrono::steady_clock::now() < give_up) {
    work.RunSlice(SIZE_MAX / 2);
    for (auto& j : work.TakeFinished()) done.push_back(std::move(j));
    if (work.mode() == SoundWork::Mode::Thread) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done;
}

TEST(SoundWork, ThreadAndSlicesMakeTheSameClips) {
  auto defs = sv::synth::ReadSoundLibrary(STARVEIL_SOURCE_RESOURCES, nullptr);
  ASSERT_FALSE(defs.effects.empty());
  for (auto mode : {SoundWork::Mode::Thread, SoundWork::Mode::Slices}) {
    SoundWork work(mode);
    for (size_t i = 0; i < defs.effects.size(); ++i) {
      auto job = std::make_unique<sv::synth::EffectRender>(defs.effects[i].second);
      job->tag = static_cast<int>(i);
      work.Add(std::move(job));
    }
    auto done = Finish(work, defs.effects.size());
    ASSERT_EQ(done.size(), defs.effects.size());
    EXPECT_TRUE(work.idle());
    for (auto& job : done) {
      const auto& [name, def] = defs.effects[static_cast<size_t>(job->tag)];
      auto pcm = static_cast<sv::synth::EffectRender&>(*job).Take();
      EXPECT_EQ(pcm.samples, sv::synth::RenderEffect(def).samples) << name;
      EXPECT_EQ(pcm.loop, def.loop) << name;
    }
  }
}

TEST(SoundWork, EffectsMadeInTinySlicesAreTheSameAsWhole) {
  auto defs = sv::synth::ReadSoundLibrary(STARVEIL_SOURCE_RESOURCES, nullptr);
  for (const auto& [name, def] : defs.effects) {
    sv::synth::EffectRender job(def);
    int steps = 1;
    for (size_t budget = 1000; !job.Step(budget); budget = 1000) ++steps;
    EXPECT_GT(steps, 1) << name;
    EXPECT_EQ(job.Take().samples, sv::synth::RenderEffect(def).samples) << name;
  }
}

TEST(SoundWork, ASliceGoesThroughJobsUntilItsBudgetIsSpent) {
  SoundWork work(SoundWork::Mode::Slices);
  for (int i = 0; i < 10; ++i) work.Add(std::make_unique<CountingJob>(i, 100));
  work.RunSlice(250);
  EXPECT_EQ(Tags(work.TakeFinished()), (std::vector<int>{0, 1}));
  work.RunSlice(50);  // finishes the third, which the last slice began
  EXPECT_EQ(Tags(work.TakeFinished()), (std::vector<int>{2}));
  work.RunSlice(10000);
  EXPECT_EQ(Tags(work.TakeFinished()), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(work.idle());
}

TEST(SoundWork, TheJobAskedForGoesNextAndTheOneBegunFollows) {
  SoundWork work(SoundWork::Mode::Slices);
  for (int i = 0; i < 3; ++i) work.Add(std::make_unique<CountingJob>(i, 100));
  work.RunSlice(30);  // job 0 begun
  work.Prefer(2);
  work.Prefer(7);  // no such job: nothing changes
  work.RunSlice(1000);
  EXPECT_EQ(Tags(work.TakeFinished()), (std::vector<int>{2, 0, 1}));
}

TEST(SoundWork, APausedWorkerTakesUpNothingUntilResumed) {
  SoundWork work(SoundWork::Mode::Thread);
  work.SetPaused(true);
  auto job = std::make_unique<CountingJob>(1, 10);
  CountingJob* seen = job.get();
  work.Add(std::move(job));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(seen->steps, 0);
  EXPECT_TRUE(work.TakeFinished().empty());
  work.RunSlice(1000);  // slices are not how a worker is driven
  EXPECT_EQ(seen->steps, 0);
  work.SetPaused(false);
  EXPECT_EQ(Tags(Finish(work, 1)), (std::vector<int>{1}));
}

TEST(SoundWork, StoppingMidWorkDropsWhatIsLeft) {
  std::atomic<int> destroyed{0};
  {
    SoundWork work(SoundWork::Mode::Thread);
    // Long enough that the worker is still at it when the work is dropped.
    for (int i = 0; i < 4; ++i) work.Add(std::make_unique<CountingJob>(i, size_t{1} << 40, &destroyed));
  }
  EXPECT_EQ(destroyed, 4);
}

}  // namespace
}  // namespace svtest
