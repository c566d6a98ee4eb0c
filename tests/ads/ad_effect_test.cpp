// The advert banner's blinker, placed by scene data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/world.h"
#include "scenes/boot.h"
#include "support/harness.h"

namespace svtest {
namespace {

TEST(ADEffectBanner, IsHiddenForTheFirstHalfSecondThenBlinksEverySecond) {
  Harness h;
  RegisterGame();
  // The component sits on the parent "Offer" and names its child by path, so the references are
  // resolved after the whole tree is built. The scene must be registered before the boot below
  // asks for it by name.
  sv::SceneManager::Register("Banner", [] {
    sv::Loader l;
    l.Build(nlohmann::json::parse(R"({"name": "Offer", "components": {"ADEffect": {"BG": "@Offer/Banner"}},
                                      "children": [{"name": "Banner", "rect": [200, 40], "image": {}}]})"),
            nullptr);
    l.Resolve();
  });
  sv::Engine::Boot("Banner");
  sv::GameObject* banner = sv::FindObject("Banner");
  ASSERT_TRUE(banner);
  EXPECT_FALSE(banner->activeSelf()) << "hidden as soon as its object starts";
  struct Probe { float at; bool shown; };
  float now = 0;
  // Most probes sit 0.05 s to either side of a change: hidden at 0.45, shown from 0.55 to 0.95,
  // hidden again at 1.05. The last, at 10.55, would catch a rhythm that drifts over many blinks.
  for (Probe p : {Probe{0.25f, false}, Probe{0.45f, false}, Probe{0.55f, true}, Probe{0.95f, true},
                  Probe{1.05f, false}, Probe{1.55f, true}, Probe{2.05f, false}, Probe{10.55f, true}}) {
    // Probe times are absolute but the harness runs for a length of time, so 0.25 then 0.45 runs
    // 0.25 s and 0.2 s.
    h.RunSeconds(p.at - now);
    now = p.at;
    EXPECT_EQ(banner->activeSelf(), p.shown) << "at " << p.at << " s";
  }
  // Game time drives it: paused, it holds.
  sv::Time::SetTimeScale(0);
  h.RunSeconds(3);
  EXPECT_TRUE(banner->activeSelf());
}

}  // namespace
}  // namespace svtest
