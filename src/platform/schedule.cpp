// Delayed calls by method name, timed routines and delayed removals: all
// come due in scaled time, in due-time order.
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/world_internal.h"

namespace sv {

void Behaviour::Invoke(std::string_view method, float delay) {
  const MethodTable* t = Methods();
  MethodFn fn = nullptr;
  if (t) {
    auto it = t->find(method);
    if (it != t->end()) fn = it->second;
  }
  if (!fn) {
    Log::Line("Invoke: no method \"" + std::string(method) + "\" on " + gameObject().name);
    return;
  }
  auto& w = W();
  Due d{Due::Call, w.time + (delay > 0 ? delay : 0), w.seq++, objectRef(), this, fn};
  w.due.push(d);
}

RoutineHandle StartRoutine(Routine r) {
  auto h = r.Release();
  if (!h) return {};
  auto& w = W();
  // A routine runs on its own behaviour's object only, and never while that
  // is inactive: so it can never outlive the behaviour it runs in.
  GameObject* owner = h.promise().object.get();
  if (!owner || !owner->activeInHierarchy()) {
    h.destroy();
    return {};
  }
  uint32_t idx;
  if (!w.freeRoutines.empty()) {
    idx = w.freeRoutines.back();
    w.freeRoutines.pop_back();
  } else {
    idx = static_cast<uint32_t>(w.routines.size());
    w.routines.emplace_back();
  }
  RoutineSlot& s = w.routines[idx];
  s.h = h;
  s.owner = owner->ref();
  s.live = true;
  s.stopAfterStep = false;
  h.promise().slot = idx;
  RoutineHandle handle{idx, s.gen};
  World::ResumeRoutine(idx, s.gen);
  return handle;
}

RoutineHandle StartRoutine(Behaviour& owner, Routine r) {
  Behaviour* its = r.behaviour();
  if (its && its != &owner) {
    Log::Line("StartRoutine: a routine of \"" + its->gameObject().name + "\" cannot run on \"" +
              owner.gameObject().name + "\"");
    return {};
  }
  return StartRoutine(std::move(r));
}

namespace {
void FreeRoutine(uint32_t idx) {
  auto& w = W();
  RoutineSlot& s = w.routines[idx];
  if (s.h) s.h.destroy();
  s.h = {};
  s.live = false;
  s.running = false;
  if (++s.gen == 0) s.gen = 1;
  w.freeRoutines.push_back(idx);
}
}  // namespace

void World::ResumeRoutine(uint32_t idx, uint32_t gen) {
  auto& w = W();
  if (idx >= w.routines.size()) return;
  if (w.routines[idx].gen != gen || !w.routines[idx].live) return;
  // A routine never outlives its object's time in play: it would run on a
  // behaviour that is gone.
  GameObject* owner = w.routines[idx].owner.get();
  if (!owner || !owner->activeInHierarchy()) {
    FreeRoutine(idx);
    return;
  }
  auto h = w.routines[idx].h;
  w.routines[idx].running = true;
  h.resume();  // may grow w.routines: index again afterwards
  RoutineSlot& s = w.routines[idx];
  s.running = false;
  if (h.done() || s.stopAfterStep) FreeRoutine(idx);
}

void StopRoutine(RoutineHandle h) {
  auto& w = W();
  if (!h || h.slot >= w.routines.size()) return;
  RoutineSlot& s = w.routines[h.slot];
  if (!s.live || s.gen != h.gen) return;
  if (s.running) { s.stopAfterStep = true; return; }  // stopped from inside itself
  FreeRoutine(h.slot);
}

bool RoutineRunning(RoutineHandle h) {
  auto& w = W();
  return h && h.slot < w.routines.size() && w.routines[h.slot].live && w.routines[h.slot].gen == h.gen;
}

void Wait::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
  auto& w = W();
  uint32_t idx = h.promise().slot;
  Due d{Due::Resume, w.time + (seconds > 0 ? seconds : 0), w.seq++, {}, nullptr, nullptr, idx,
        idx < w.routines.size() ? w.routines[idx].gen : 0};
  w.due.push(d);
}

void World::RunDue() {
  auto& w = W();
  const uint64_t limit = w.seq;  // what is scheduled while running waits for the next frame
  std::vector<Due> later;
  while (!w.due.empty() && w.due.top().at <= w.time) {
    Due d = w.due.top();
    w.due.pop();
    if (d.seq >= limit) { later.push_back(d); continue; }
    switch (d.kind) {
      case Due::Call:
        // Runs even if the object was made inactive; dropped once it is removed.
        if (d.obj.get()) d.fn(*d.behaviour);
        break;
      case Due::Resume:
        ResumeRoutine(d.routineSlot, d.routineGen);
        break;
      case Due::Remove:
        if (GameObject* o = d.obj.get()) RemoveNow(o);
        break;
    }
  }
  for (auto& d : later) w.due.push(d);
}

}  // namespace sv
