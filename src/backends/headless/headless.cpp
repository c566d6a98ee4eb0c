#include "backends/headless/headless.h"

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
  long total = static_cast<long>(opt.seconds * 60.0 + 0.5);
  const std::function<void()> beforeEngine = [&] {
    if (opt.beforeFrame) opt.beforeFrame(frames == 0 ? 0.f : kFrame);
  };
  while (frames < total && !Application::quitRequested()) {
    GameFrame({.dt = kFrame, .beforeEngine = &beforeEngine}, nullptr);
    ++frames;
  }
  if (opt.report && report) {
    std::string line = report(frames, frames / 60.0);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace sv
