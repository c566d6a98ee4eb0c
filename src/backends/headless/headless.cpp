/*
 * Boots the game and runs its frames back to back, without waiting for real time, until the frame
 * total, a quit or a callback ends the loop; then finish sets the status and the report is
 * printed.
 */
#include "backends/headless/headless.h"

#include <climits>
#include <cstdio>

#include "backends/common/game_frame.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace sv {

int RunHeadless(const HeadlessOptions& opt, const std::function<void()>& bootGame,
                const std::function<std::string(long, double)>& report) {
  constexpr float kFrame = 1.0f / 60.0f;
  Log::SetSink(Log::Sink::Stdout);
  bootGame();
  long frames = 0;
  // Rounds to the nearest frame: 0.99 s gives 59.4 + 0.5, cut to 59.
  long total = opt.frameTime && opt.seconds <= 0 ? LONG_MAX : static_cast<long>(opt.seconds * 60.0 + 0.5);
  double seconds = 0;
  bool steady = true;  // every frame 1/60 s: the report counts them so
  const std::function<void()> beforeEngine = [&] {
    if (opt.beforeFrame) opt.beforeFrame(frames == 0 ? 0.f : kFrame);
  };
  while (frames < total && !Application::quitRequested()) {
    float dt = kFrame;
    // A false here ends the run before the frame is counted.
    if (opt.frameTime && !opt.frameTime(dt)) break;
    GameFrame({.dt = dt, .beforeEngine = &beforeEngine}, nullptr);
    ++frames;
    seconds += dt;
    steady = steady && dt == kFrame;
    if (opt.afterFrame && !opt.afterFrame(frames)) break;
  }
  int status = opt.finish ? opt.finish() : 0;
  if (opt.report && report) {
    // Dividing the count avoids the error of adding up rounded steps: 3600 frames are exactly 60
    // s.
    std::string line = report(frames, steady ? frames / 60.0 : seconds);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
  return status;
}

}  // namespace sv
