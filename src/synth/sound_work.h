// Makes sound jobs in the background of the game: on a worker thread of its
// own, or a slice at a time from the frame loop, where there are no threads
// (the browser build) or when asked. Either way the game's thread never
// waits for it; finished jobs are handed back on that thread.
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "synth/sound_job.h"
#include "synth/threads.h"

#ifdef SV_SYNTH_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace sv::synth {

class SoundWork {
 public:
  enum class Mode { Thread, Slices };
  // Thread where the build has threads; otherwise slices.
  explicit SoundWork(Mode mode);
  // Stops the worker after the step in hand; unfinished jobs are dropped.
  ~SoundWork();
  SoundWork(const SoundWork&) = delete;
  SoundWork& operator=(const SoundWork&) = delete;
  Mode mode() const { return mode_; }

  // Jobs are made one after another in the order given...
  void Add(std::unique_ptr<SoundJob> job);
  // ...but the one with this tag goes next (the one being made is set
  // aside, to go on right after it).
  void Prefer(int tag);
  // Paused, the worker rests and slices do nothing.
  void SetPaused(bool paused);
  // Slices: about `budget` voice frames of work, through as many jobs as
  // that reaches. Nothing with a worker thread.
  void RunSlice(size_t budget);
  // Jobs finished since the last call, in the order they finished.
  std::vector<std::unique_ptr<SoundJob>> TakeFinished();
  // Nothing waiting or being made.
  bool idle() const;

  // What a worker does between looks at its queue: a few milliseconds.
  static constexpr size_t kWorkerStep = 1 << 20;

 private:
  // The front of the queue is the job being made; it stays there until done.
  void Finish(SoundJob* job);

  Mode mode_;
  std::deque<std::unique_ptr<SoundJob>> queue_;
  std::vector<std::unique_ptr<SoundJob>> finished_;
  bool paused_ = false;
#ifdef SV_SYNTH_THREADS
  void Work();
  mutable std::mutex m_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread worker_;
#endif
};

}  // namespace sv::synth
