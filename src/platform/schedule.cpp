// Delayed calls by method name, timed routines and delayed removals: all
// come due in scaled time, in due-time order.
#include <algorithm>

#include "platform/log.h"
#include "platform/routine.h"
#include "platform/world_internal.h"

namespace sv {

namespace {
// The method found last, in its table (tables live as long as the program):
// a ship asks for the same one on every hit it takes.
struct LastFound {
  const MethodTable* table = nullptr;
  std::string_view name;  // the table's own key
  MethodFn fn = nullptr;
};
thread_local LastFound last;
}  // namespace

void Behaviour::Invoke(std::string_view method, float delay) {
  const MethodTable* t = Methods();
  MethodFn fn = nullptr;
  if (t && t == last.table && method == last.name) {
    fn = last.fn;
  } else if (t) {
    auto it = t->find(method);
    if (it != t->end()) {
      fn = it->second;
      last = {t, it->first, fn};
    }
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
  uint32_t idx = w.routines.Acquire();
  auto& s = w.routines[idx];
  s.h = h;
  s.owner = owner->ref();
  h.promise().slot = idx;
  RoutineHandle handle{idx, s.gen};
  // The object's own list, so stopping its routines never walks the others.
  auto& its = World::RoutinesOf(owner);
  std::erase_if(its, [](RoutineHandle r) { return !RoutineRunning(r); });
  its.push_back(handle);
  World::ResumeRoutine(idx, handle.gen);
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
  auto h = w.routines[idx].h;
  w.routines.Release(idx);  // first: the frame's destructors may start routines
  if (h) h.destroy();
}
}  // namespace

void World::ResumeRoutine(uint32_t idx, uint32_t gen) {
  auto& w = W();
  RoutineSlot* r = w.routines.Find(idx, gen);
  if (!r) return;
  // A routine never outlives its object's time in play: it would run on a
  // behaviour that is gone.
  GameObject* owner = r->owner.get();
  if (!owner || !owner->activeInHierarchy()) {
    FreeRoutine(idx);
    return;
  }
  auto h = r->h;
  r->running = true;
  h.resume();  // may start routines and so move the slots: find it again
  r = w.routines.Find(idx, gen);
  if (!r) return;
  r->running = false;
  if (h.done() || r->stopAfterStep) FreeRoutine(idx);
}

void World::StopRoutinesOf(GameObject* o) {
  auto list = std::move(RoutinesOf(o));
  RoutinesOf(o).clear();
  for (RoutineHandle h : list) StopRoutine(h);
}

void StopRoutine(RoutineHandle h) {
  RoutineSlot* s = W().routines.Find(h.slot, h.gen);
  if (!s) return;
  if (s->running) { s->stopAfterStep = true; return; }  // stopped from inside itself
  FreeRoutine(h.slot);
}

bool RoutineRunning(RoutineHandle h) { return W().routines.Find(h.slot, h.gen) != nullptr; }

void Wait::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
  auto& w = W();
  uint32_t idx = h.promise().slot;
  Due d{Due::Resume, w.time + (seconds > 0 ? seconds : 0), w.seq++, {}, nullptr, nullptr, idx,
        idx < w.routines.size() ? w.routines[idx].gen : 0u};
  w.due.push(d);
}

void DueQueue::Ready(double now, uint64_t before) {
  // Which are due, listed without a branch on each: a dozen or so of a
  // hundred or more, mixed among them unforeseeably.
  if (due_.size() < waiting_.size()) due_.resize(waiting_.size());
  size_t n = 0;
  for (size_t i = 0; i < waiting_.size(); ++i) {
    due_[n] = static_cast<uint32_t>(i);
    n += static_cast<size_t>(waiting_[i].at <= now) & static_cast<size_t>(waiting_[i].seq < before);
  }
  if (n == 0) return;
  // Taken out from the last: what fills a gap from the end is never due.
  for (size_t k = n; k-- > 0;) {
    Due& d = waiting_[due_[k]];
    ready_.push_back(d);
    d = waiting_.back();
    waiting_.pop_back();
  }
  // The order by a lambda, not a function: the sort then compares inline.
  std::sort(ready_.begin(), ready_.end(), [](const Due& a, const Due& b) { return a > b; });
}

std::vector<Due> DueQueue::InOrder() const {
  std::vector<Due> all = waiting_;
  all.insert(all.end(), ready_.begin(), ready_.end());
  std::sort(all.begin(), all.end(), [](const Due& a, const Due& b) { return b > a; });
  return all;
}

void World::RunDue() {
  auto& w = W();
  // What is scheduled while running waits for the next frame. A handler that
  // runs a frame itself runs the rest of what is ready in it, in order.
  w.due.Ready(w.time, w.seq);
  while (w.due.HasReady()) {
    Due d = w.due.TakeReady();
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
}

}  // namespace sv
