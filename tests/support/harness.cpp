#include "support/harness.h"

#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace svtest {

void ResetEngine(uint64_t seed) {
  sv::Engine::Reset();
  // What the host of a run chooses: where the log goes and the window's size
  // (a reset leaves them as set), and the run's seed.
  sv::Log::SetSink(sv::Log::Sink::None);
  sv::Random::Seed(seed);
  sv::Screen::SetSize(540, 960);
}

void LoadGameData() {
  sv::Resources::SetRoot(STARVEIL_SOURCE_RESOURCES);
  // Pictures and templates never change during a run: load them once.
  static bool loaded = false;
  if (!loaded) {
    sv::Sprites::LoadFolder(sv::Resources::root() + "/sprites");
    sv::Templates::LoadFolder(sv::Resources::root() + "/templates");
    loaded = true;
  }
  sv::Log::ClearBuffer();
}

Harness::Harness(uint64_t seed, sv::StoreData store) {
  ResetEngine(seed);
  LoadGameData();
  sv::Store::SetMedium(sv::MakeMemoryStore(std::move(store)));
}

Harness::~Harness() { sv::Engine::Reset(); }

void Harness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) sv::Engine::Frame(dt);
}

void Harness::RunSeconds(float seconds, float dt) {
  int frames = static_cast<int>(seconds / dt + 0.5f);
  Step(frames, dt);
}

}  // namespace svtest
