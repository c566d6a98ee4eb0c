// What the desktop's SDL events become for the game: one touch stream, the
// back key, full screen, pausing while the window is away, and the keys and
// game pads as the engine's controls and stick.
#include <gtest/gtest.h>

#include "backends/desktop/event_translator.h"

namespace sv::desktop {
namespace {

using A = DesktopAction;
// Drawable size handed to Translate with each event. Finger positions are fractions of it, so x
// 0.25 gives 100 and y 0.25, turned to point up, gives (1 - 0.25) * 800 = 600.
constexpr int kW = 400, kH = 800;

// SDL gives finger positions as fractions from the top left corner, y growing downwards. The
// default touch id is the one SDL uses for touches it makes out of the mouse, so a call without
// ids stands for a mouse drag.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 0, SDL_TouchID touch = SDL_MOUSE_TOUCHID) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Sets only the key's meaning (sym); the scancode stays 0, which is SDL_SCANCODE_UNKNOWN, so
// nothing that goes by a key's place can answer. KeyAt is the counterpart.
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

// One list collects the actions of the whole sequence in order. The translator keeps its state
// between calls, so a test can split a sequence over several Feeds to see exactly which event
// caused an action.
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

// SDL can report a mouse drag as finger events too, under SDL_MOUSE_TOUCHID. Answering the button
// and motion events as well would steer twice for one drag.
TEST(EventTranslator, MouseEventsAreIgnoredSoADragCountsOnce) {
  EventTranslator t;
  SDL_Event down{}, move{}, up{};
  down.type = SDL_MOUSEBUTTONDOWN;
  move.type = SDL_MOUSEMOTION;
  up.type = SDL_MOUSEBUTTONUP;
  EXPECT_TRUE(Feed(t, {down, move, up}).empty());
}

// A finger is known by its touch device and finger id together: finger 1 on device 8 is not finger
// 1 on device 7. Other fingers' lifts must not end the touch, and a new finger can start one only
// after the first has lifted.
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
  // The lift carries its own position, (0.2 * 400, 0.8 * 800), though no move to that place came
  // before it.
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
      {Key(SDLK_q), {}},
      {Typed(SDL_QUIT), {{A::Quit}}},
  };
  for (const Case& c : cases) {
    // A fresh translator for each case, so nothing held or paused in one leaks into the next.
    EventTranslator t;
    EXPECT_EQ(Feed(t, {c.e}), c.want) << "key " << c.e.key.keysym.sym << " type " << c.e.type;
  }
}

// Lost focus and being minimised are separate reasons to be away. Pause goes out when the first
// one begins and Resume when the last one ends, so regaining focus while still minimised changes
// nothing.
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
  // Gets the translator paused; the Pause it sends is checked elsewhere, so the result is dropped
  // here.
  Feed(t, {Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_EQ(Feed(t, {Window(SDL_WINDOWEVENT_EXPOSED)}), (std::vector<A>{{A::Redraw}}));
  EXPECT_EQ(Feed(t, {Window(SDL_WINDOWEVENT_SIZE_CHANGED)}), (std::vector<A>{{A::Redraw}}));
  // Nothing else while away asks for a picture.
  EXPECT_TRUE(Feed(t, {Window(SDL_WINDOWEVENT_MOVED), Window(SDL_WINDOWEVENT_ENTER), Window(SDL_WINDOWEVENT_LEAVE)}).empty());
}

TEST(EventTranslator, LeavingDuringADragCancelsTheTouch) {
  EventTranslator t;
  // The cancel must come before the Pause, so the game is rid of the touch before it stops. The
  // motion and lift that arrive afterwards belong to a touch no longer followed and give nothing.
  auto out = Feed(t, {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                     Finger(SDL_FINGERMOTION, 0.6f, 0.5f), Finger(SDL_FINGERUP, 0.6f, 0.5f)});
  EXPECT_EQ(out, (std::vector<A>{{A::PointerDown, {200, 400}}, {A::PointerCancel}, {A::Pause}}));
  EXPECT_FALSE(t.touching());
}

// Sets only the key's place (scancode), leaving sym at 0, so these controls cannot depend on what
// the keyboard layout prints on the key.
SDL_Event KeyAt(Uint32 type, SDL_Scancode where, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = where;
  e.key.repeat = repeat;
  return e;
}

// The pad is SDL's joystick instance id. The default 3 is the pad that the unplugging test
// removes.
SDL_Event PadButton(Uint32 type, Uint8 button, SDL_JoystickID pad = 3) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = button;
  return e;
}

SDL_Event PadAxis(Uint8 axis, Sint16 value, SDL_JoystickID pad = 3) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// The empty braces leave the position at its default, since a control has none; the comparison
// covers that field too.
A Down(Control c) { return {A::ControlDown, {}, c}; }
A Up(Control c) { return {A::ControlUp, {}, c}; }
A Stick(float x, float y) { return {A::Stick, {x, y}}; }

TEST(EventTranslator, KeysByTheirPlaceBecomeControlsHeldUntilTheLastKeyLetsGo) {
  using C = Control;
  struct Case {
    SDL_Scancode key;
    C want;
  } cases[] = {
      {SDL_SCANCODE_LEFT, C::Left}, {SDL_SCANCODE_A, C::Left},     {SDL_SCANCODE_RIGHT, C::Right},
      {SDL_SCANCODE_D, C::Right},   {SDL_SCANCODE_UP, C::Up},      {SDL_SCANCODE_W, C::Up},
      {SDL_SCANCODE_DOWN, C::Down}, {SDL_SCANCODE_S, C::Down},     {SDL_SCANCODE_SPACE, C::Bomb},
      {SDL_SCANCODE_X, C::Bomb},    {SDL_SCANCODE_RETURN, C::Confirm}, {SDL_SCANCODE_KP_ENTER, C::Confirm},
      {SDL_SCANCODE_P, C::Pause},
  };
  for (const Case& c : cases) {
    EventTranslator t;
    EXPECT_EQ(Feed(t, {KeyAt(SDL_KEYDOWN, c.key), KeyAt(SDL_KEYDOWN, c.key, true), KeyAt(SDL_KEYUP, c.key)}),
              (std::vector<A>{Down(c.want), Up(c.want)}))
        << "scancode " << c.key << ": one press, however long the key repeats";
  }
  // Two keys for one control: down with the first, up with the last.
  EventTranslator t;
  // The second key down is silent because Left is already held, and the first key up is silent
  // because A still holds it. Only A's release sends the Up.
  EXPECT_EQ(Feed(t, {KeyAt(SDL_KEYDOWN, SDL_SCANCODE_LEFT), KeyAt(SDL_KEYDOWN, SDL_SCANCODE_A),
                     KeyAt(SDL_KEYUP, SDL_SCANCODE_LEFT), KeyAt(SDL_KEYUP, SDL_SCANCODE_A),
                     KeyAt(SDL_KEYUP, SDL_SCANCODE_W)}),  // a key let go that we never saw pressed
            (std::vector<A>{Down(Control::Left), Up(Control::Left)}));
  EXPECT_TRUE(Feed(t, {KeyAt(SDL_KEYDOWN, SDL_SCANCODE_Q), KeyAt(SDL_KEYUP, SDL_SCANCODE_Q)}).empty());
}

// Back is a single action sent on the press, so B's release gives nothing, unlike the held
// controls, which send a Down and an Up.
TEST(EventTranslator, PadButtonsBecomeControlsAndBIsTheBackKey) {
  using C = Control;
  struct Case {
    Uint8 button;
    std::vector<A> want;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Down(C::Left), Up(C::Left)}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Down(C::Right), Up(C::Right)}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {Down(C::Up), Up(C::Up)}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Down(C::Down), Up(C::Down)}},
      {SDL_CONTROLLER_BUTTON_A, {Down(C::Bomb), Up(C::Bomb)}},
      {SDL_CONTROLLER_BUTTON_START, {Down(C::Pause), Up(C::Pause)}},
      {SDL_CONTROLLER_BUTTON_B, {{A::Back}}},
      {SDL_CONTROLLER_BUTTON_Y, {}},
  };
  for (const Case& c : cases) {
    EventTranslator t;
    EXPECT_EQ(Feed(t, {PadButton(SDL_CONTROLLERBUTTONDOWN, c.button), PadButton(SDL_CONTROLLERBUTTONUP, c.button)}),
              c.want)
        << "button " << int(c.button);
  }
  // The keyboard and a pad hold the bomb together: up only when both let go.
  EventTranslator t;
  EXPECT_EQ(Feed(t, {KeyAt(SDL_KEYDOWN, SDL_SCANCODE_SPACE), PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
                     KeyAt(SDL_KEYUP, SDL_SCANCODE_SPACE)}),
            (std::vector<A>{Down(Control::Bomb)}));
  // Fed separately to show that the Up comes with this release and not with the space bar's.
  EXPECT_EQ(Feed(t, {PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)}), (std::vector<A>{Up(Control::Bomb)}));
}

TEST(EventTranslator, ThePadsStickSteersWithYUpAndOnlyChangesAreSent) {
  EventTranslator t;
  const Sint16 full = 32767, rest = 3000;  // rest: inside the dead zone
  EXPECT_TRUE(Feed(t, {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, rest), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -rest)}).empty())
      << "a stick at rest sends nothing";
  // The raw value moved from 3000 to 0, but both count as centred, so the stick's output has not
  // changed and nothing is sent.
  EXPECT_TRUE(Feed(t, {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0)}).empty());
  // SDL's y axis is negative when pushed away, so the sign is turned: -32767 becomes +1.
  EXPECT_EQ(Feed(t, {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-full))}), (std::vector<A>{Stick(0, 1)}))
      << "pushed away from the player: up the screen";
  // Y is still full from the step before, so the raw direction is about (1, 1), of length 1.41,
  // and has to be shortened to 1.
  auto out = Feed(t, {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, full)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].px.Length(), 1, 1e-5f) << "both axes full: still full speed, no more";
  EXPECT_TRUE(Feed(t, {PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, full), PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, full)}).empty())
      << "the other stick and the triggers do not steer";
  // Each axis event is combined with the other axis's last value: with x back at 0 the stick
  // points straight up again, and only the second event centres it.
  EXPECT_EQ(Feed(t, {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0)}),
            (std::vector<A>{Stick(0, 1), Stick(0, 0)}));
}

TEST(EventTranslator, APadPulledOutOrAWindowLeftLetsGoOfEverythingItHeld) {
  EventTranslator t;
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal this field holds the instance id, so it matches the id in the button and axis
  // events of pad 3.
  gone.cdevice.which = 3;
  // Removing pad 3 releases Left and centres the stick, but Up stays held because pad 4 is the one
  // pressing it.
  EXPECT_EQ(Feed(t, {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                     PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP, 4),  // another pad
                     PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), gone}),
            (std::vector<A>{Down(Control::Left), Down(Control::Up), Stick(1, 0), Up(Control::Left), Stick(0, 0)}));
  // Losing the window releases what is held on any device: Right from the keyboard and Up, still
  // down on pad 4. The releases come before the Pause.
  EXPECT_EQ(Feed(t, {KeyAt(SDL_KEYDOWN, SDL_SCANCODE_D), Window(SDL_WINDOWEVENT_FOCUS_LOST)}),
            (std::vector<A>{Down(Control::Right), Up(Control::Right), Up(Control::Up), {A::Pause}}));
  EXPECT_TRUE(Feed(t, {KeyAt(SDL_KEYUP, SDL_SCANCODE_D)}).empty()) << "already let go";
}

TEST(EventTranslator, APadWithoutALayoutSteersByItsHatAndFirstStick) {
  EventTranslator t;
  bool known = false;
  // The lambda holds a reference to known, so changing the variable later changes the answer
  // without setting the callback again.
  t.SetIsGamePad([&known](SDL_JoystickID) { return known; });
  // A hat reports its whole position as a bit mask, so presses and releases come from comparing it
  // with the last one. From up to right-up only Right is new; centring lets go of both.
  auto hat = [](Uint8 v) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = 9;
    e.jhat.value = v;
    return e;
  };
  auto button = [](Uint32 type, Uint8 b) {
    SDL_Event e{};
    e.type = type;
    e.jbutton.which = 9;
    e.jbutton.button = b;
    return e;
  };
  SDL_Event axis{};
  axis.type = SDL_JOYAXISMOTION;
  axis.jaxis.which = 9;
  axis.jaxis.axis = 0;
  // The lowest Sint16 is one further from zero than the highest, yet the stick must come out as
  // exactly -1.
  axis.jaxis.value = -32768;
  EXPECT_EQ(Feed(t, {hat(SDL_HAT_UP), hat(SDL_HAT_RIGHTUP), hat(SDL_HAT_CENTERED), axis,
                     button(SDL_JOYBUTTONDOWN, 0), button(SDL_JOYBUTTONUP, 0), button(SDL_JOYBUTTONDOWN, 1)}),
            (std::vector<A>{Down(Control::Up), Down(Control::Right), Up(Control::Up), Up(Control::Right),
                            Stick(-1, 0), Down(Control::Bomb), Up(Control::Bomb), {A::Back}}));
  // A pad with a layout sends the same as controller events: its joystick ones are not counted twice.
  known = true;
  // The stick was left at (-1, 0), so a counted zero here would send Stick(0, 0). An empty result
  // therefore means the event was ignored, not merely unchanged.
  axis.jaxis.value = 0;
  EXPECT_TRUE(Feed(t, {hat(SDL_HAT_DOWN), axis, button(SDL_JOYBUTTONDOWN, 0)}).empty());
}

}  // namespace
}  // namespace sv::desktop
