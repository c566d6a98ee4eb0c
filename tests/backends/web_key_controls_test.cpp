// The keyboard in a browser: the desktop's keys, by their place on the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "backends/web/key_controls.h"

using namespace sv;
using namespace sv::web;

namespace {

// Feeds browser key codes to the key handling and checks the control events it appends to the
// caller's list. ControlForKey turns a code into a control, or nothing for a key the game does not
// use. KeyControls remembers which keys are down, so several keys may share a control, and its Key
// returns whether the key is one of the game's even when no event results.
TEST(WebKeyControls, TheDesktopsKeysByTheirPlace) {
  struct Case {
    const char* code;
    std::optional<Control> control;
  } cases[] = {
      {"ArrowLeft", Control::Left}, {"KeyA", Control::Left},    {"ArrowRight", Control::Right},
      {"KeyD", Control::Right},     {"ArrowUp", Control::Up},    {"KeyW", Control::Up},
      {"ArrowDown", Control::Down}, {"KeyS", Control::Down},     {"Space", Control::Bomb},
      {"KeyX", Control::Bomb},      {"Enter", Control::Confirm}, {"NumpadEnter", Control::Confirm},
      {"KeyP", Control::Pause},     {"KeyQ", std::nullopt},      {"Escape", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ControlForKey(c.code), c.control) << c.code;
}

TEST(WebKeyControls, AControlHeldByTwoKeysGoesDownOnceAndUpWithTheLast) {
  KeyControls k;
  std::vector<InputEvent> out;
  EXPECT_TRUE(k.Key("ArrowLeft", true, out));
  EXPECT_TRUE(k.Key("ArrowLeft", true, out));  // the key repeating
  EXPECT_TRUE(k.Key("KeyA", true, out));
  EXPECT_TRUE(k.Key("ArrowLeft", false, out));
  // Four calls gave one event: the repeat and the second key found Left already held, and letting
  // go of ArrowLeft left KeyA holding it.
  EXPECT_EQ(out, (std::vector<InputEvent>{{InputEvent::ControlDown, {}, Control::Left}}));
  EXPECT_TRUE(k.Key("KeyA", false, out));
  EXPECT_EQ(out.back(), (InputEvent{InputEvent::ControlUp, {}, Control::Left}));
  out.clear();
  EXPECT_TRUE(k.Key("KeyS", false, out)) << "let go of a key pressed before the page had it";
  EXPECT_FALSE(k.Key("KeyQ", true, out));
  EXPECT_TRUE(out.empty());
}

TEST(WebKeyControls, KeysHeldWhenThePageGoesAwayAreLetGo) {
  KeyControls k;
  std::vector<InputEvent> out;
  k.Key("ArrowUp", true, out);
  k.Key("KeyW", true, out);
  k.Key("Space", true, out);
  out.clear();
  k.ReleaseAll(out);
  // Three keys were held but ArrowUp and KeyW share Up, so two controls are released. Their order
  // is left open, hence the searches.
  EXPECT_EQ(out.size(), 2u);
  EXPECT_NE(std::find(out.begin(), out.end(), InputEvent{InputEvent::ControlUp, {}, Control::Up}), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), InputEvent{InputEvent::ControlUp, {}, Control::Bomb}), out.end());
  out.clear();
  // ReleaseAll also forgets the keys, so a late key-up does not release the control twice.
  k.Key("ArrowUp", false, out);
  EXPECT_TRUE(out.empty()) << "already let go";
}

}  // namespace
