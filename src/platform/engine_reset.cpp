// Engine::Reset: a fresh world and every engine service back to its start.
// What it keeps and what it leaves to the host is written in world.h.
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/world.h"
#include "platform/world_internal.h"

namespace sv::Engine {

void Reset() {
  auto& w = W();
  // Routines first: they run inside behaviours. Then the objects, while the
  // old audio device is still the one their sound sources stop on.
  for (auto& r : w.routines)
    if (r.gen && r.h) r.h.destroy();
  for (auto& s : w.slots) s.obj.reset();
  w = WorldState();
  PhysicsReset();
  Physics::ClearPairFilter();
  InputReset();
  ControlsReset();
  Time::SetTimeScale(1);

  Store::SetMedium(MakeMemoryStore());
  Ads::SetProvider(nullptr);
  Log::ClearBuffer();
  Random::Seed(kResetSeed);
  Audio::SetDevice(nullptr);
  Audio::ClearRecord();
}

}  // namespace sv::Engine
