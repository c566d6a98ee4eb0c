// Engine::Reset: a fresh world.
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/world.h"
#include "platform/world_internal.h"

namespace sv::Engine {

void Reset() {
  auto& w = W();
  // Routines first: they run inside behaviours.
  for (auto& r : w.routines)
    if (r.gen && r.h) r.h.destroy();
  for (auto& s : w.slots) s.obj.reset();
  w = WorldState();
  PhysicsReset();
  Physics::ClearPairFilter();
  InputReset();
  Time::SetTimeScale(1);
}

}  // namespace sv::Engine
