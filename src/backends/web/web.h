// The browser backend: the game compiled to WebAssembly, drawn with WebGL
// into the page's canvas, touch (or a mouse drag) as touch 0, Esc and the
// browser's back as the back key, sound through OpenAL on Web Audio, progress
// in local storage. One frame per animation frame of the browser.
#pragma once
#include <functional>
#include <memory>

#include "platform/store.h"

namespace sv {

// Sets up the canvas, sound and page, calls bootGame() once they exist, then
// hands the frames to the browser and returns (the game goes on after main).
// Returns 1 after one message when the browser has no WebGL.
int RunWeb(const std::function<void()>& bootGame);

// The saved data in this browser's local storage.
std::unique_ptr<StoreMedium> MakeBrowserStore();

}  // namespace sv
