/*
 * Gives out job indices from one shared atomic counter, so the calling thread and the helper
 * threads each claim the next free job and write only that job's result slot.
 */
#include "synth/render_jobs.h"

#include <algorithm>
#include <atomic>

#include "synth/threads.h"

#ifdef SV_SYNTH_THREADS
#include <thread>
#endif

namespace sv::synth {

std::vector<Pcm> RunRenderJobs(const std::vector<std::function<Pcm()>>& jobs) {
  std::vector<Pcm> results(jobs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) results[i] = jobs[i]();
  };
#ifdef SV_SYNTH_THREADS
  size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // The calling thread works too: 8 cores and 3 jobs need 2 helpers, and no jobs need none.
  size_t helpers = std::min(cores, jobs.size()) - (jobs.empty() ? 0 : 1);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
#else
  work();
#endif
  return results;
}

}  // namespace sv::synth
