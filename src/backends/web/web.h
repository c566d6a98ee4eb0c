// The browser backend: the game compiled to WebAssembly, drawn with WebGL
// into the page's canvas, touch (or a mouse drag) as touch 0, Esc and the
// browser's back as the back key, sound through OpenAL on Web Audio, progress
// in local storage. One frame per animation frame of the browser.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/store.h"

namespace sv {

struct WebOptions {
  // Called before every engine frame with the last frame's time. When set
  // (the automatic player), it alone works the game: the page's pointer and
  // keys are not passed on (the back key still is).
  std::function<void(float)> beforeFrame;
  // Set: gives each frame's time instead of the clock (and may feed the
  // frame's input); false once there are no more, which stops the game.
  // How many run in one animation frame: as many as fit in a slice of it
  // with `fast` (a timed run, which is watched for its report, not its
  // pictures); else as many as the clock owes by `nextFrameTime` (the time
  // of the next one, below 0 when none is left); else one.
  std::function<bool(float& dt)> frameTime;
  bool fast = false;
  std::function<float()> nextFrameTime;
  // Set: the game is played by what frameTime feeds alone (a replay): the
  // page's pointer and keys never reach it, and the browser's back ends it.
  bool replay = false;
  // After each frame, with the number of frames run; false ends the run.
  std::function<bool(long frames)> afterFrame;
  // Once the run is over, before its report.
  std::function<void()> finish;
  // Above 0: the game stops once this much game time has run.
  double seconds = 0;
  // Set: once the game stops, its line (given the frames and seconds run)
  // is printed on the console and kept as Module.svReport.
  std::function<std::string(long frames, double seconds)> report;
};

// The query of the page's address ("?autoplay&seed=7", or ""): the browser game's command line.
std::string PageQuery();

// Sets up the canvas, sound and page, calls bootGame() once they exist, then
// hands the frames to the browser and returns (the game goes on after main).
// Returns 1 after one message when the browser has no WebGL.
int RunWeb(const WebOptions& options, const std::function<void()>& bootGame);

// The saved data in this browser's local storage.
std::unique_ptr<StoreMedium> MakeBrowserStore();

// A line for the player on the page (over the game, for a while) as well as in the log.
void TellOnPage(const std::string& line);

// Fetches one of the page's own site's files (a path relative to the page,
// one that web::IsSitePath lets through) and calls `done` once, later, from
// the browser's event loop: with its bytes, or with ok false and why not
// ("the site answered 404 Not Found"). Refuses one larger than `mostBytes`.
using FetchedFn = std::function<void(bool ok, std::string bytesOrWhy)>;
void FetchFromSite(const std::string& path, size_t mostBytes, FetchedFn done);

}  // namespace sv
