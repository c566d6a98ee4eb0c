/*
 * Steps the job at the front of a queue until it reports done, then moves it to a finished list
 * for the owner to collect. With a worker, Work does the stepping, and the mutex guards the queue,
 * the finished list and the flags; otherwise RunSlice steps on the caller's thread. The worker
 * drops the lock while a job runs, so other calls wait only for short list changes.
 */
#include "synth/sound_work.h"

#include <algorithm>

namespace sv::synth {

#ifdef SV_SYNTH_THREADS
#define SV_LOCK std::unique_lock<std::mutex> lock(m_)
#else
#define SV_LOCK
#endif

SoundWork::SoundWork(Mode mode) : mode_(mode) {
#ifndef SV_SYNTH_THREADS
  mode_ = Mode::Slices;
#endif
}

SoundWork::~SoundWork() {
#ifdef SV_SYNTH_THREADS
  {
    SV_LOCK;
    // Set under the lock, so the worker cannot miss it between testing its wait condition and
    // falling asleep.
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
#endif
}

void SoundWork::Add(std::unique_ptr<SoundJob> job) {
  {
    SV_LOCK;
    queue_.push_back(std::move(job));
  }
#ifdef SV_SYNTH_THREADS
  if (mode_ == Mode::Thread && !worker_.joinable()) worker_ = std::thread([this] { Work(); });
  wake_.notify_all();
#endif
}

void SoundWork::Prefer(int tag) {
  SV_LOCK;
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j->tag == tag; });
  if (it == queue_.end() || it == queue_.begin()) return;
  // Only the owning pointer moves: a worker in the middle of a step keeps its job.
  std::unique_ptr<SoundJob> job = std::move(*it);
  queue_.erase(it);
  queue_.push_front(std::move(job));
}

void SoundWork::SetPaused(bool paused) {
  {
    SV_LOCK;
    paused_ = paused;
  }
#ifdef SV_SYNTH_THREADS
  wake_.notify_all();
#endif
}

// Looks the job up by address because Prefer may have put another one in front during the step.
// The worker calls this with the lock held.
void SoundWork::Finish(SoundJob* job) {
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == job; });
  finished_.push_back(std::move(*it));
  queue_.erase(it);
}

void SoundWork::RunSlice(size_t budget) {
  if (mode_ != Mode::Slices || paused_) return;
  while (budget > 0 && !queue_.empty()) {
    SoundJob* job = queue_.front().get();
    if (job->Step(budget)) Finish(job);
  }
}

#ifdef SV_SYNTH_THREADS
void SoundWork::Work() {
  SV_LOCK;
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || (!paused_ && !queue_.empty()); });
    if (stop_) return;
    SoundJob* job = queue_.front().get();
    lock.unlock();
    size_t budget = kWorkerStep;
    const bool done = job->Step(budget);
    lock.lock();
    if (done) Finish(job);
  }
}
#endif

std::vector<std::unique_ptr<SoundJob>> SoundWork::TakeFinished() {
  std::vector<std::unique_ptr<SoundJob>> done;
  SV_LOCK;
  done.swap(finished_);
  return done;
}

bool SoundWork::idle() const {
  SV_LOCK;
  return queue_.empty();
}

#undef SV_LOCK

}  // namespace sv::synth
