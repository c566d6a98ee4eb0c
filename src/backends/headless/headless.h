// The headless game: a fixed 1/60 s frame, no window, the log on standard output.
#pragma once
#include <functional>
#include <string>

namespace sv {

struct HeadlessOptions {
  double seconds = 60;
  bool report = false;
  // Called before every engine frame with the last frame's time (the
  // automatic player queues its touches here, as a backend would).
  std::function<void(float)> beforeFrame;
  // A replay: gives each frame's time (and feeds its input), false once it
  // is over; then `seconds` (when above 0) only cuts it short. Unset: 1/60 s
  // frames for `seconds`.
  std::function<bool(float& dt)> frameTime;
  // After each frame, with the number of frames run; false ends the run.
  std::function<bool(long frames)> afterFrame;
  // Once the frames are over, before the report: the exit status.
  std::function<int()> finish;
};

// Runs frames until `seconds` of game time have passed or the game quits.
// `report` is called once at the end with the number of frames and seconds run.
int RunHeadless(const HeadlessOptions& opt, const std::function<void()>& bootGame,
                const std::function<std::string(long, double)>& report);

}  // namespace sv
