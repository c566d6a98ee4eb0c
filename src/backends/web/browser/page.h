// What the game asks of the page around it, and what the page tells it.
#pragma once
#include <string>

namespace sv::web::page {

// The browser's back (gesture or button) stays on the page: an extra history
// entry takes it, and each press is counted for the game's back key.
void TrapBackButton();
int TakeBackPresses();

// Browsers start sound suspended until the player touches the page: a tap
// (or a key) resumes it. While hidden, sound is suspended outright.
void ResumeSoundOnFirstTap();
void SuspendSound(bool suspended);

void Vibrate(int milliseconds);  // a no-op where the browser cannot

// The canvas's place on the page in CSS pixels, and the device's pixels per CSS pixel.
struct CanvasBox {
  double left = 0, top = 0, width = 0, height = 0;
};
CanvasBox CanvasOnPage();
double DevicePixelRatio();

// The scene now playing, for the page (and its tests) to see as Module.svScene
// (and since when, as Module.svSceneSince).
void ShowScene(const char* name);

// The loading screen goes once the game's first frame is drawn (the page's
// clock then is kept as Module.svFirstFrame).
void GameShown();
// The game ended (it asked to quit): the page says so and offers to start again.
void GameEnded();
void Failed(const char* message);
// A line for the player, shown over the game for a while (Module.onGameNotice).
void Notice(const char* line);
// A timed run is over: its report for the page (Module.svReport) and its tests.
void ShowReport(const char* json);

// The query of the page's address ("?autoplay&seed=7", or "").
std::string Query();

}  // namespace sv::web::page
