// State of the one World, shared by the engine's own implementation files.
// Game logic never includes this.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/slot_table.h"

namespace sv {

struct RoutineSlot {
  co::coroutine_handle<Routine::promise_type> h;
  ObjRef owner;
  bool running = false;
  bool stopAfterStep = false;
};

// Something that comes due at a scaled time: a delayed call, a routine's
// wait, or a delayed removal.
struct Due {
  enum Kind { Call, Resume, Remove } kind;
  double at;
  uint64_t seq;
  ObjRef obj;
  Behaviour* behaviour = nullptr;
  MethodFn fn = nullptr;
  uint32_t routineSlot = 0, routineGen = 0;
  bool operator>(const Due& o) const { return at != o.at ? at > o.at : seq > o.seq; }
};

// What is due. A frame brings a dozen or so due out of a hundred or more
// waiting: the waiting ones are kept in no order, and those that come due are
// taken out together and sorted, earliest first (by time, then by when they
// were scheduled: no two alike, so the order is one).
class DueQueue {
 public:
  bool empty() const { return waiting_.empty() && ready_.empty(); }
  size_t size() const { return waiting_.size() + ready_.size(); }
  void push(const Due& d) { waiting_.push_back(d); }
  // Moves what is due by `now` and was scheduled before `before` among the
  // ready ones, in order.
  void Ready(double now, uint64_t before);
  bool HasReady() const { return !ready_.empty(); }
  Due TakeReady() {  // the earliest ready one
    Due d = ready_.back();
    ready_.pop_back();
    return d;
  }
  std::vector<Due> InOrder() const;  // everything, earliest first

 private:
  std::vector<Due> waiting_;
  std::vector<Due> ready_;  // latest first: taken from the back
  std::vector<uint32_t> due_;  // scratch of Ready: places in waiting_
};

struct WorldState {
  SlotTable<ObjectSlot> slots;
  // Behaviours of active objects with an Update of their own, in the order
  // they were activated (the rest are never walked). An entry
  // whose behaviour stopped is a hole (null), swept out once holes are many.
  struct Entry { Behaviour* b; uint64_t order; };
  std::vector<Entry> active;
  size_t holes = 0;
  int walking = 0;  // frame handlers' loops walking `active` (holes stay meanwhile)
  // Active, not yet started. The handle reads as missing once the
  // behaviour's object is removed.
  struct PendingStart { Behaviour* b; ObjRef obj; };
  std::vector<PendingStart> toStart;
  std::vector<Behaviour*> startBatch;  // StartPending's scratch, kept for its room
  uint64_t behaviourSeq = 0;
  // Objects with parts the engine advances itself, in no particular order.
  std::vector<GameObject*> bodies, colliders;  // active ones only
  std::vector<GameObject*> animated;  // active ones only, advanced in no particular order
  std::vector<GameObject*> controls;  // with a button or a toggle: what menus by keys look through
  std::vector<ObjRef> createdDuringBuild;  // awoken once the scene is built
  bool building = false;
  bool running = false;  // the scene's start handlers have run

  // Clock.
  float dt = 0, unscaledDt = 0, timeScale = 1, accumulator = 0;
  double time = 0;
  int frame = 0;

  DueQueue due;
  uint64_t seq = 0;
  SlotTable<RoutineSlot> routines;

  std::vector<ObjRef> removeAtFrameEnd;
  std::vector<ObjRef> removing;  // the frame end's scratch, kept for its room

  std::unordered_map<std::string, SceneManager::Builder> scenes;
  std::string activeScene, pendingScene;
  bool sceneRequested = false;
  bool quit = false;

  Ref<Camera> mainCamera;
};

namespace detail {
extern std::atomic<WorldState*> world;  // set once, when first asked for
WorldState& MakeWorld();
}  // namespace detail
// The one World, made when first asked for; it lives for the program. Asked
// for on every engine path: once made, a load.
inline WorldState& W() {
  WorldState* w = detail::world.load(std::memory_order_acquire);
  return w ? *w : detail::MakeWorld();
}

// Engine-internal operations on objects, behaviours and routines.
class World {
 public:
  static GameObject* Create(std::string name, GameObject* parent, bool active);
  static void Activated(GameObject* root);    // subtree became active in hierarchy
  static void Deactivated(GameObject* root);  // subtree became inactive in hierarchy
  static void RemoveNow(GameObject* o);
  static void AwakeBuilt();
  static void StartPending();
  static void StopRoutinesOf(GameObject* o);
  static void RunDue();
  static void ResumeRoutine(uint32_t slot, uint32_t gen);
  static void ChangeScene();
  static bool& Awoken(Behaviour* b) { return b->awoken_; }
  static bool& Started(Behaviour* b) { return b->started_; }
  static bool Listed(Behaviour* b) { return b->listed_; }
  static bool ByOrder(const Behaviour* a, const Behaviour* b);
  static bool Current(const WorldState::Entry& e) { return e.b->listed_ && e.b->order_ == e.order; }
  static bool& Removing(GameObject* o) { return o->removing_; }
  static void List(Behaviour* b);
  static void Unlist(Behaviour* b);
  static void SweepHoles();  // once holes are many, unless the list is being walked
  // Recomputes activity in the hierarchy below `o`, keeping the active lists.
  static void UpdateHierarchy(GameObject* o);
  static void Track(GameObject* o);
  static void AddChild(GameObject* parent, ObjRef child);
  // Puts `o` in `list` or takes it out, as `want` says; `place` is the member
  // that holds its index there. Taking out moves the last member into the gap.
  static void Keep(std::vector<GameObject*>& list, int GameObject::*place, GameObject* o, bool want);
  static std::vector<RoutineHandle>& RoutinesOf(GameObject* o) { return o->routines_; }
  // The handle of the parent, as set: a root's names nothing (gen 0).
  static ObjRef ParentRef(const GameObject* o) { return o->parent_; }
};

// What a handle names, as ObjRef::get says, for the engine's own hot paths
// (transforms, activity): inlined there, and roots cost no look-up.
inline GameObject* Follow(ObjRef r) { return r.get(); }

// Per-frame services implemented in their own files.
void InputTapFrame(float unscaledDt);  // hands the frame tap what was fed
void InputBeginFrame();
void InputHandleUI();
void InputReset();
void ControlsReset();  // keys and pads too: a fresh world only, not a scene change
void PhysicsStep(float dt);
void PhysicsReset();
void PhysicsForget(const GameObject* o);
void AnimatorsAdvance(float dt);

}  // namespace sv
