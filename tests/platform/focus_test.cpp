// Menus by keys and pads: the focus among the topmost menu's controls, its
// order and wrapping, what it skips, pressing it, the first control of a menu
// that appears, touch players, and a modal layer keeping the focus to itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/probe.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

int Count(const std::string& event) {
  return static_cast<int>(std::count(svtest::Events().begin(), svtest::Events().end(), event));
}

// A button that pings the probe of its own name.
json Button(const std::string& name, Vec2 at, int layer = 5) {
  return {{"name", name}, {"pos", {at.x, at.y}}, {"rect", {120, 60}}, {"layer", layer}, {"button", "@p" + name + ".Ping"}};
}

class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    svtest::LoadGameData();  // the frame's template and pictures
    svtest::Events().clear();
    svtest::RegisterProbe();
  }
  void TearDown() override { Engine::Reset(); }
  void Boot(std::vector<json> objects) {
    SceneManager::Register("S", [objects] {
      Loader l;
      for (const json& o : objects) {
        if (o.contains("button") && o["button"].is_string()) {
          std::string probe = "p";
          probe += o["name"].get<std::string>();
          l.Build(svtest::ProbeDesc(probe), nullptr);
        }
        l.Build(o, nullptr);
      }
      l.Resolve();
    });
    Engine::Boot("S");
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(1 / 60.f);
  }
  static void Tap(Control c) {
    Input::ControlDown(c);
    Input::ControlUp(c);
    Frames(1);
  }
  static std::string Focused() {
    GameObject* o = UI::focused();
    return o ? o->name : "(none)";
  }
  static GameObject* FrameShown() {
    GameObject* f = FindObject("FocusFrame");
    return f && f->activeInHierarchy() ? f : nullptr;
  }
};

TEST_F(Focus, MovesInOrderWrapsSkipsWhatCannotBePressedAndPressesTheFocused) {
  json locked = Button("Locked", {0, -50});
  locked["button"] = {{"onClick", "@pLocked.Ping"}, {"interactable", false}};
  json hidden = Button("Hidden", {0, 50});
  hidden["active"] = false;
  json veil = Button("Veil", {0, 0});  // a full-screen catcher of taps on the menu's own layer
  veil["rect"] = {540, 960};
  veil["focus"] = false;
  Boot({veil, Button("A", {0, 100}), hidden, Button("B", {0, 0}), locked, Button("C", {0, -100}),
        Button("Hud", {200, -400}, 0), Button("Over", {200, 400}, 9)});
  FindObject("Over")->SetActive(false);  // a higher menu, not shown

  Frames(1);
  EXPECT_EQ(Focused(), "(none)") << "nobody has used a key yet";
  Tap(Control::Down);
  EXPECT_EQ(Focused(), "A") << "the first key shows the focus on the first control, nothing moves";
  std::vector<std::string> seen;
  for (Control c : {Control::Down, Control::Down, Control::Down, Control::Up, Control::Right, Control::Left}) {
    Tap(c);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "A", "C", "A", "C"}));

  Tap(Control::Confirm);
  EXPECT_EQ(Count("pC.Ping"), 1);
  Tap(Control::Bomb);  // in a menu the bomb key presses the focus too
  EXPECT_EQ(Count("pC.Ping"), 2);
  EXPECT_EQ(Count("pA.Ping") + Count("pB.Ping") + Count("pHud.Ping") + Count("pVeil.Ping"), 0);

  Input::ControlDown(Control::Left);
  Frames(1);
  EXPECT_EQ(Input::MoveAxis(), Vec2{}) << "the arrows move the focus, not the ship";
  Input::ControlUp(Control::Left);

  // What becomes pressable joins in its place; a higher menu takes the focus whole.
  FindObject("Hidden")->SetActive(true);
  Tap(Control::Up);
  EXPECT_EQ(Focused(), "Hidden");
  FindObject("Over")->SetActive(true);
  Frames(1);
  EXPECT_EQ(Focused(), "Over");
  Tap(Control::Down);
  EXPECT_EQ(Focused(), "Over");
  FindObject("Over")->SetActive(false);
  Frames(1);
  EXPECT_EQ(Focused(), "A") << "back in the menu below: its first control";
}

TEST_F(Focus, AMenuIsItsTopLevelObjectsControlsOnAnyLayerButNotTheVeilRoundThem) {
  // As the end menu: a veil catching taps round the menu, an advert button
  // drawn a layer above the others; and a lower menu beside it.
  json veil = Button("Veil", {0, 0}, 30);
  veil["rect"] = {540, 960};
  veil["children"] = {Button("Advert", {0, 100}, 33), Button("Again", {0, -20}, 32), Button("Quit", {0, -120}, 32)};
  Boot({veil, Button("Below", {0, 300}, 31),
        {{"name", "pAdvert"}, {"components", {{"Probe", {{"id", "pAdvert"}}}}}},
        {{"name", "pAgain"}, {"components", {{"Probe", {{"id", "pAgain"}}}}}},
        {{"name", "pQuit"}, {"components", {{"Probe", {{"id", "pQuit"}}}}}}});
  Tap(Control::Down);
  std::vector<std::string> seen{Focused()};
  for (int i = 0; i < 3; ++i) {
    Tap(Control::Down);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Advert", "Again", "Quit", "Advert"}));
  Tap(Control::Confirm);
  EXPECT_EQ(Count("pAdvert.Ping"), 1);
  EXPECT_EQ(Count("pVeil.Ping") + Count("pBelow.Ping"), 0);
}

TEST_F(Focus, AMenuThatAppearsShowsItsFirstControlOnlyToKeyPlayers) {
  json menu = {{"name", "Menu"}, {"active", false}, {"rect", {400, 400}}, {"layer", 5},
               {"children", {Button("Top", {0, 100}), Button("Bottom", {0, -100})}}};
  Boot({menu, {{"name", "pTop"}, {"components", {{"Probe", {{"id", "pTop"}}}}}},
        {{"name", "pBottom"}, {"components", {{"Probe", {{"id", "pBottom"}}}}}}});
  // A key player steering the ship: no menu, no focus, the arrows steer.
  Input::ControlDown(Control::Right);
  Frames(1);
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_EQ(Input::MoveAxis(), Vec2(1, 0));
  Input::ControlUp(Control::Right);
  // The menu opens while a confirm is pressed: the focus shows, nothing is pressed unseen.
  FindObject("Menu")->SetActive(true);
  Tap(Control::Confirm);
  EXPECT_EQ(Focused(), "Top");
  EXPECT_EQ(Count("pTop.Ping"), 0);
  GameObject* frame = FrameShown();
  ASSERT_TRUE(frame) << "the frame is drawn round the focused control";
  EXPECT_EQ(frame->parent(), FindObject("Top"));
  for (const char* complaint : {"unknown key", "should be", "No picture named", "unknown component", "No template"})
    EXPECT_FALSE(Log::Contains(complaint)) << "the frame's template reads cleanly: " << complaint;
  Tap(Control::Down);
  EXPECT_EQ(FrameShown()->parent(), FindObject("Bottom")) << "and follows the focus";
  Tap(Control::Confirm);
  EXPECT_EQ(Count("pBottom.Ping"), 1);

  // A touch: the frame goes, and a tap works as ever.
  Input::PointerDown(UI::CanvasToScreen({0, 100}));
  Frames(1);
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_FALSE(FrameShown());
  Input::PointerUp(UI::CanvasToScreen({0, 100}));
  Frames(1);
  EXPECT_EQ(Count("pTop.Ping"), 1);
  // The menu closes and opens again for the touch player: still no frame.
  FindObject("Menu")->SetActive(false);
  Frames(1);
  FindObject("Menu")->SetActive(true);
  Frames(3);
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_FALSE(FrameShown());
}

TEST_F(Focus, UpAndDownGoByRowsNearestAcrossAndAnOrderNumberComesFirst) {
  // Two rows of toggle pairs (the second row a little uneven) above an OK
  // button that the menu's data puts first.
  auto toggle = [](const std::string& name, Vec2 at, const char* group) {
    return json{{"name", name}, {"pos", {at.x, at.y}}, {"rect", {100, 80}}, {"layer", 5},
                {"toggle", {{"on", false}, {"group", group}}}};
  };
  json ok = Button("OK", {0, -120});
  ok["focus"] = 1;
  Boot({toggle("MusicOn", {-60, 100}, "music"), toggle("MusicOff", {60, 100}, "music"),
        toggle("SoundOn", {-60, 3}, "sound"), toggle("SoundOff", {60, 0}, "sound"), ok});
  Tap(Control::Right);
  EXPECT_EQ(Focused(), "OK");
  std::vector<std::string> seen;
  for (Control c : {Control::Right, Control::Right, Control::Down, Control::Down, Control::Up, Control::Up,
                    Control::Up, Control::Left}) {
    Tap(c);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"MusicOn", "MusicOff", "SoundOff", "OK", "SoundOn", "MusicOn",
                                            "OK", "SoundOff"}));
  // Pressing a toggle by key switches it, and its partner, as a tap would.
  FindObject("SoundOn")->GetComponent<UIToggle>()->isOn = true;
  Tap(Control::Confirm);
  EXPECT_TRUE(FindObject("SoundOff")->GetComponent<UIToggle>()->isOn);
  EXPECT_FALSE(FindObject("SoundOn")->GetComponent<UIToggle>()->isOn);
}

TEST_F(Focus, AModalLayerKeepsTheFocusToItself) {
  json card = {{"name", "Card"}, {"active", false}, {"rect", {540, 960}}, {"layer", 100},
               {"children", {Button("Skip", {200, 400}, 102), Button("Link", {0, -300}, 102)}}};
  Boot({Button("Continue", {0, 0}), card, {{"name", "pSkip"}, {"components", {{"Probe", {{"id", "pSkip"}}}}}},
        {{"name", "pLink"}, {"components", {{"Probe", {{"id", "pLink"}}}}}}});
  Tap(Control::Down);
  ASSERT_EQ(Focused(), "Continue");
  // The card comes up over the menu with its skip control not yet shown.
  FindObject("Card")->SetActive(true);
  FindObject("Skip")->SetActive(false);
  FindObject("Link")->SetActive(false);
  Input::SetModalLayer(100);
  Frames(1);
  EXPECT_EQ(Focused(), "(none)") << "nothing to focus on the card, and nothing under it";
  Tap(Control::Confirm);
  Tap(Control::Bomb);
  EXPECT_EQ(Count("pContinue.Ping"), 0);
  FindObject("Skip")->SetActive(true);
  FindObject("Link")->SetActive(true);
  Frames(1);
  EXPECT_EQ(Focused(), "Skip");
  for (Control c : {Control::Down, Control::Down, Control::Left}) Tap(c);
  EXPECT_EQ(Focused(), "Link") << "the focus goes round the card's controls only";
  Tap(Control::Confirm);
  EXPECT_EQ(Count("pLink.Ping"), 1);
  EXPECT_EQ(Count("pContinue.Ping"), 0);
  // The card goes: the menu below has its focus back, on its first control.
  Input::ClearModal();
  Destroy(FindObject("Card"));
  Frames(2);
  EXPECT_EQ(Focused(), "Continue");
  Tap(Control::Confirm);
  EXPECT_EQ(Count("pContinue.Ping"), 1);
}

}  // namespace
