#include "backends/desktop/event_translator.h"

namespace sv::desktop {

void EventTranslator::Translate(const SDL_Event& e, int w, int h, std::vector<DesktopAction>& out) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.push_back({DesktopAction::Quit});
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        out.push_back({DesktopAction::Back});
      else if (e.key.keysym.sym == SDLK_F11)
        out.push_back({DesktopAction::ToggleFullscreen});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(e.tfinger, e.type, w, h, out);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: SetState(focused_, false, out); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetState(focused_, true, out); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetState(minimized_, true, out); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetState(minimized_, false, out); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (paused()) out.push_back({DesktopAction::Redraw});
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: SetState(background_, true, out); break;
    case SDL_APP_DIDENTERFOREGROUND: SetState(background_, false, out); break;
    default: break;
  }
}

void EventTranslator::Finger(const SDL_TouchFingerEvent& f, Uint32 type, int w, int h,
                             std::vector<DesktopAction>& out) {
  const Vec2 px{f.x * w, (1.0f - f.y) * h};
  const bool ours = touching_ && f.touchId == touchId_ && f.fingerId == fingerId_;
  if (type == SDL_FINGERDOWN) {
    if (touching_) return;  // a second finger does not steal touch 0
    touching_ = true;
    touchId_ = f.touchId;
    fingerId_ = f.fingerId;
    out.push_back({DesktopAction::PointerDown, px});
  } else if (ours && type == SDL_FINGERMOTION) {
    out.push_back({DesktopAction::PointerMove, px});
  } else if (ours && type == SDL_FINGERUP) {
    touching_ = false;
    out.push_back({DesktopAction::PointerUp, px});
  }
}

void EventTranslator::SetState(bool& flag, bool value, std::vector<DesktopAction>& out) {
  const bool wasPaused = paused();
  flag = value;
  if (paused() == wasPaused) return;
  if (paused()) {
    // A finger that was down when the game went away must not keep steering.
    if (touching_) out.push_back({DesktopAction::PointerCancel});
    touching_ = false;
    out.push_back({DesktopAction::Pause});
  } else {
    out.push_back({DesktopAction::Resume});
  }
}

}  // namespace sv::desktop
