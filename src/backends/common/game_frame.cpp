#include "backends/common/game_frame.h"

#include "platform/camera.h"
#include "platform/input.h"

namespace sv {

void FeedInput(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::PointerDown: Input::PointerDown(e.px); break;
    case InputEvent::PointerMove: Input::PointerMove(e.px); break;
    case InputEvent::PointerUp: Input::PointerUp(e.px); break;
    case InputEvent::PointerCancel: Input::PointerCancel(); break;
    case InputEvent::Back: Input::BackKey(); break;
    case InputEvent::ControlDown: Input::ControlDown(e.control); break;
    case InputEvent::ControlUp: Input::ControlUp(e.control); break;
    case InputEvent::Stick: Input::SetStick(e.px); break;
  }
}

void GameFrame(const FrameRequest& frame, const DrawFn& draw) {
  // The size first: the events' pixels are the drawable's as it is now, and
  // the input layer takes them into the view's units as they come.
  if (frame.screenW > 0 && frame.screenH > 0) Screen::SetSize(frame.screenW, frame.screenH);
  for (const InputEvent& e : frame.input) FeedInput(e);
  if (frame.run) {
    if (frame.beforeEngine && *frame.beforeEngine) (*frame.beforeEngine)();
    Engine::Frame(frame.dt);
  }
  if (draw) draw(CollectDrawList());
}

}  // namespace sv
