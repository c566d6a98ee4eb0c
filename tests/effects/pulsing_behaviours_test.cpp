// The pulse that the beams, the shield and the glows share: every pulsing
// behaviour brings its drawer's alpha inside its bounds when it is created,
// bounces it between them frame by frame, keeps its own defaults, and leaves
// the colour alone in any other mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "effects/alpha_effects.h"
#include "effects/beam_effect.h"
#include "effects/beam_effect_unit.h"
#include "effects/shleld_effect.h"
#include "enemies/beam_effect_enemy.h"
#include "platform/data.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "scenes/components.h"
#include "scenes/effect_components.h"
#include "support/harness.h"

using nlohmann::json;

namespace {

struct Pulsing {
  const char* component;
  PingPong defaults;
  // The behaviour's pulse and drawer on an object.
  PingPong* (*pulse)(sv::GameObject&);
};

template <class T>
PingPong* PulseOf(sv::GameObject& o) {
  return &o.GetComponent<T>()->pingPong;
}

const Pulsing kPulsing[] = {
    {"BeamEffect", {1, 0.25f, 1}, &PulseOf<BeamEffect>},
    {"BeamEffectUnit", {1.5f, 0.5f, 1}, &PulseOf<BeamEffectUnit>},
    {"ShleldEffect", {1.5f, 0.5f, 1}, &PulseOf<ShleldEffect>},
    {"AlphaEffects", {1, 0.25f, 1}, &PulseOf<AlphaEffects>},
    {"BeamEffectEnemy", {1, 0.25f, 1}, &PulseOf<BeamEffectEnemy>},
};

class PulsingBehaviours : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::LoadGameData();
    svtest::ResetEngine();
    RegisterComponents();
    RegisterEffectComponents();
  }
  void TearDown() override { sv::Engine::Reset(); }
  // One object with the behaviour, its settings and a drawer of that alpha.
  sv::GameObject* Make(const char* component, json settings, float alpha) {
    json desc = {{"name", "pulsing"},
                 {"sprite", {{"name", "flash"}, {"color", {0.2, 0.4, 0.6, alpha}}}},
                 {"components", {{component, settings}}}};
    sv::SceneManager::Register("S", [desc] {
      sv::Loader l;
      l.Build(desc, nullptr);
      l.Resolve();
    });
    sv::Engine::Boot("S");
    return sv::FindObject("pulsing");
  }
};

TEST_F(PulsingBehaviours, EachBouncesItsAlphaBetweenItsBounds) {
  for (const Pulsing& p : kPulsing) {
    sv::GameObject* o = Make(p.component, {{"pingPong", {{"speed", 1.5}, {"min", 0.5}, {"max", 1}}}}, 0.9f);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
      sv::Engine::Frame(0.1f);
      seen.push_back(o->sprite()->color.a);
    }
    const float want[] = {1.0f, 0.85f, 0.7f, 0.55f, 0.5f, 0.65f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(seen[i], want[i], 1e-5f) << p.component << " frame " << i;
    EXPECT_GT(p.pulse(*o)->speed, 0) << p.component;
    EXPECT_EQ(o->sprite()->color.r, 0.2f) << p.component;  // only the alpha moves
    EXPECT_EQ(o->sprite()->color.b, 0.6f) << p.component;
    sv::Engine::Reset();
    RegisterComponents();
    RegisterEffectComponents();
  }
}

TEST_F(PulsingBehaviours, EachStartsInsideItsOwnDefaultBounds) {
  for (const Pulsing& p : kPulsing) {
    sv::GameObject* o = Make(p.component, json::object(), 0);
    PingPong* pulse = p.pulse(*o);
    EXPECT_EQ(pulse->speed, p.defaults.speed) << p.component;
    EXPECT_EQ(pulse->min, p.defaults.min) << p.component;
    EXPECT_EQ(pulse->max, p.defaults.max) << p.component;
    EXPECT_EQ(o->sprite()->color.a, p.defaults.min) << p.component;  // from creation on
    sv::Engine::Reset();
    RegisterComponents();
    RegisterEffectComponents();
  }
}

TEST_F(PulsingBehaviours, InAnotherModeTheColourIsNeverTouched) {
  for (const Pulsing& p : kPulsing) {
    sv::GameObject* o = Make(p.component, {{"mode", 1}}, 0);
    for (int i = 0; i < 5; ++i) sv::Engine::Frame(0.1f);
    EXPECT_EQ(o->sprite()->color, (sv::Color{0.2f, 0.4f, 0.6f, 0})) << p.component;
    sv::Engine::Reset();
    RegisterComponents();
    RegisterEffectComponents();
  }
}

}  // namespace
