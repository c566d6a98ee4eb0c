// What the desktop's SDL events become for the game: one touch stream, the
// back key, full screen, and pausing while the window is away.
#include <gtest/gtest.h>

#include "backends/desktop/event_translator.h"

namespace sv::desktop {
namespace {

using A = DesktopAction;
constexpr int kW = 400, kH = 800;

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 0, SDL_TouchID touch = SDL_MOUSE_TOUCHID) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Typed(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

std::vector<A> Feed(EventTranslator& t, std::initializer_list<SDL_Event> events) {
  std::vector<A> out;
  for (const SDL_Event& e : events) t.Translate(e, kW, kH, out);
  return out;
}

TEST(EventTranslator, AFingerDragBecomesTouchZeroInDrawablePixelsWithYUp) {
  EventTranslator t;
  auto out = Feed(t, {Finger(SDL_FINGERDOWN, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 0.5f, 0.5f),
                     Finger(SDL_FINGERUP, 1.0f, 1.0f)});
  EXPECT_EQ(out, (std::vector<A>{{A::PointerDown, {100, 600}}, {A::PointerMove, {200, 400}},
                                 {A::PointerUp, {400, 0}}}));
  EXPECT_FALSE(t.touching());
}

TEST(EventTranslator, MouseEventsAreIgnoredSoADragCountsOnce) {
  EventTranslator t;
  SDL_Event down{}, move{}, up{};
  down.type = SDL_MOUSEBUTTONDOWN;
  move.type = SDL_MOUSEMOTION;
  up.type = SDL_MOUSEBUTTONUP;
  EXPECT_TRUE(Feed(t, {down, move, up}).empty());
}

TEST(EventTranslator, OnlyTheFirstFingerSteersUntilItLifts) {
  EventTranslator t;
  auto out = Feed(t, {
                        Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1, 7),
                        Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2, 7),    // second finger: ignored
                        Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2, 7),
                        Finger(SDL_FINGERUP, 0.8f, 0.8f, 2, 7),
                        Finger(SDL_FINGERMOTION, 0.5f, 0.5f, 1, 8),  // same finger id, other device
                        Finger(SDL_FINGERUP, 0.2f, 0.2f, 1, 7),
                        Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 2, 7),    // now it may take over
                    });
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, A::PointerDown);
  EXPECT_EQ(out[1].kind, A::PointerUp);
  EXPECT_EQ(out[1].px, (Vec2{80, 640}));
  EXPECT_EQ(out[2].kind, A::PointerDown);
}

TEST(EventTranslator, KeysForBackAndFullScreenCountOncePerPress) {
  struct Case {
    SDL_Event e;
    std::vector<A> want;
  } cases[] = {
      {Key(SDLK_ESCAPE), {{A::Back}}},
      {Key(SDLK_AC_BACK), {{A::Back}}},
      {Key(SDLK_ESCAPE, true), {}},
      {Key(SDLK_F11), {{A::ToggleFullscreen}}},
      {Key(SDLK_F11, true), {}},
      {Key(SDLK_SPACE), {}},
      {Typed(SDL_QUIT), {{A::Quit}}},
  };
  for (const Case& c : cases) {
    EventTranslator t;
    EXPECT_EQ(Feed(t, {c.e}), c.want) << "key " << c.e.key.keysym.sym << " type " << c.e.type;
  }
}

TEST(EventTranslator, PausesWhileAwayAndResumesOnlyWhenFullyBack) {
  EventTranslator t;
  EXPECT_FALSE(t.paused());
  EXPECT_EQ(Feed(t, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}), (std::vector<A>{{A::Pause}}));
  EXPECT_TRUE(t.paused());
  // Minimised on top of unfocused: still one pause, no second Pause or early Resume.
  EXPECT_TRUE(Feed(t, {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}).empty());
  EXPECT_TRUE(t.paused());
  EXPECT_EQ(Feed(t, {Window(SDL_WINDOWEVENT_RESTORED)}), (std::vector<A>{{A::Resume}}));
  EXPECT_FALSE(t.paused());
  EXPECT_EQ(Feed(t, {Typed(SDL_APP_WILLENTERBACKGROUND), Typed(SDL_APP_DIDENTERFOREGROUND)}),
            (std::vector<A>{{A::Pause}, {A::Resume}}));
}

TEST(EventTranslator, PausedPictureIsRedrawnOnlyWhenTheWindowLosesIt) {
  EventTranslator t;
  // Playing, every frame is drawn anyway.
  EXPECT_TRUE(Feed(t, {Window(SDL_WINDOWEVENT_EXPOSED), Window(SDL_WINDOWEVENT_SIZE_CHANGED)}).empty());
  Feed(t, {Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_EQ(Feed(t, {Window(SDL_WINDOWEVENT_EXPOSED)}), (std::vector<A>{{A::Redraw}}));
  EXPECT_EQ(Feed(t, {Window(SDL_WINDOWEVENT_SIZE_CHANGED)}), (std::vector<A>{{A::Redraw}}));
  // Nothing else while away asks for a picture.
  EXPECT_TRUE(Feed(t, {Window(SDL_WINDOWEVENT_MOVED), Window(SDL_WINDOWEVENT_ENTER), Window(SDL_WINDOWEVENT_LEAVE)}).empty());
}

TEST(EventTranslator, LeavingDuringADragCancelsTheTouch) {
  EventTranslator t;
  auto out = Feed(t, {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                     Finger(SDL_FINGERMOTION, 0.6f, 0.5f), Finger(SDL_FINGERUP, 0.6f, 0.5f)});
  EXPECT_EQ(out, (std::vector<A>{{A::PointerDown, {200, 400}}, {A::PointerCancel}, {A::Pause}}));
  EXPECT_FALSE(t.touching());
}

}  // namespace
}  // namespace sv::desktop
