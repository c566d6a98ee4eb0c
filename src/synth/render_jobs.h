// Runs independent renders side by side on the machine's cores (one after
// another where there are no threads, as in a browser build without them).
#pragma once
#include <functional>
#include <vector>

#include "synth/pcm.h"

namespace sv::synth {

// Results in the order of `jobs`.
std::vector<Pcm> RunRenderJobs(const std::vector<std::function<Pcm()>>& jobs);

}  // namespace sv::synth
