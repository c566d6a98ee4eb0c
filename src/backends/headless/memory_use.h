// How much memory the game's process holds, for soak runs.
#pragma once

namespace sv {

// The resident set (VmRSS) in kB, or -1 where the system does not tell.
long ResidentKb();

}  // namespace sv
