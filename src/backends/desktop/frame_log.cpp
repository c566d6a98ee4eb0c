#include "backends/desktop/frame_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace sv::desktop {

namespace {
// Taken while the program is loaded, before main: the start the first frame is timed from.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}  // namespace

FrameLog::FrameLog() : on_(std::getenv("STARVEIL_FRAME_LOG") != nullptr) {}

FrameLog::~FrameLog() {
  if (on_)
    Log::Line("Frames presented: " + std::to_string(presented_) + ", " + std::to_string(pausedFrames_) +
              " of them while paused");
}

void FrameLog::Presented(bool paused) {
  if (!on_) return;
  if (paused) ++pausedFrames_;
  if (presented_++ > 0) return;
  // The steady clock's own reading too, so a script that launched the
  // process can time it from the launch.
  auto now = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration<double, std::milli>(now - kProcessStart).count();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  char line[160];
  std::snprintf(line, sizeof line, "First frame presented %.1f ms after start (steady clock %lld ns)", ms,
                static_cast<long long>(ns));
  Log::Line(line);
}

}  // namespace sv::desktop
