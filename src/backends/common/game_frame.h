// One frame of the game, the same in every backend (window, browser,
// headless): what the player did since the last frame reaches the input
// layer, the engine runs its frame, and what it wants shown is drawn.
#pragma once
#include <functional>
#include <span>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/world.h"

namespace sv {

// What a backend saw the player do, in the order it happened.
struct InputEvent {
  enum Kind { PointerDown, PointerMove, PointerUp, PointerCancel, Back, ControlDown, ControlUp, Stick } kind;
  Vec2 px{};  // pointer events: screen pixels, origin bottom left, y up; Stick: the sticks, -1..1, y up
  Control control = Control::Left;  // ControlDown, ControlUp
  bool operator==(const InputEvent&) const = default;
};

// Hands one event to the engine's input layer (GameFrame does it for a frame's events).
void FeedInput(const InputEvent& e);

struct FrameRequest {
  std::span<const InputEvent> input;
  float dt = 0;           // seconds since the last frame
  bool run = true;        // false while paused: input is kept for later, time stands still
  int screenW = 0, screenH = 0;  // the drawable's size when > 0 (a headless game has none)
  // Called after the input, just before the engine's frame (when it runs):
  // the automatic player queues its touches there, as a backend would.
  const std::function<void()>* beforeEngine = nullptr;
};

// Draws what the engine collected; a backend without a screen passes none.
using DrawFn = std::function<void(const DrawList&)>;

void GameFrame(const FrameRequest& frame, const DrawFn& draw);

}  // namespace sv
