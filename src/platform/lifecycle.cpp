// Objects coming into the world, into and out of play, and leaving it:
// creation, components, the creation / activation / start handlers,
// deactivation and removal.
//
// Every list the engine keeps of behaviours or objects gives up a member in
// constant (amortized) time, so switching off or removing costs what is
// switched off or removed, not what else is in play.
#include <algorithm>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world_internal.h"

namespace sv {

void GameObject::Attach(std::unique_ptr<Component> c, const Parts& parts) {
  c->owner_ = this;
  components_.push_back(std::move(c));
  if (parts.body) body_ = parts.body;
  if (parts.collider) collider_ = parts.collider;
  if (parts.animator) animator_ = parts.animator;
  if (parts.spriteAnimation) spriteAnimation_ = parts.spriteAnimation;
  World::Track(this);
  if (parts.control) World::Keep(W().controls, &GameObject::controlSlot_, this, true);
  if (parts.sprite) sprite_ = parts.sprite;
  if (parts.sound) sound_ = parts.sound;
  if (parts.camera && !W().mainCamera) W().mainCamera = Ref<Camera>(parts.camera);
  if (parts.behaviour) {
    parts.behaviour->updates_ = parts.updates;
    behaviours_.push_back(parts.behaviour);
  }
}

GameObject* World::Create(std::string name, GameObject* parent, bool active) {
  auto& w = W();
  uint32_t idx = w.slots.Acquire();
  auto& s = w.slots[idx];
  s.obj = std::make_unique<GameObject>();
  GameObject* o = s.obj.get();
  o->name = std::move(name);
  o->components_.reserve(4);  // room for what most objects get, in one go: explosions are made by the dozen
  o->self_ = ObjRef{idx, s.gen};
  o->active_ = active;
  o->hier_ = active;
  if (parent) {  // a new object has no handlers to tell yet
    o->parent_ = parent->ref();
    AddChild(parent, o->self_);
    UpdateHierarchy(o);
  }
  return o;
}

// ---- The list of active behaviours -------------------------------------------

bool World::ByOrder(const Behaviour* a, const Behaviour* b) { return a->order_ < b->order_; }

// Frame handlers run in the order their objects were activated: a behaviour
// is appended when it becomes active; when it stops, its entry becomes a
// hole (found through its place in the list), swept out once holes are many.
void World::List(Behaviour* b) {
  auto& w = W();
  if (!b->started_) w.toStart.push_back({b, b->objectRef()});
  if (b->listed_) return;
  b->listed_ = true;
  b->order_ = ++w.behaviourSeq;
  if (!b->updates_) return;  // nothing to call each frame: kept out of the walk
  b->listPlace_ = static_cast<uint32_t>(w.active.size());
  w.active.push_back({b, b->order_});
}

void World::Unlist(Behaviour* b) {
  auto& w = W();
  if (!b->listed_) return;
  b->listed_ = false;
  if (!b->updates_) return;
  w.active[b->listPlace_].b = nullptr;
  ++w.holes;
  SweepHoles();
}

void Behaviour::SkipUpdate() {
  if (!updates_) return;
  if (listed_) {  // its place in the walk becomes a hole
    W().active[listPlace_].b = nullptr;
    ++W().holes;
  }
  updates_ = false;
  World::SweepHoles();
}

// Not while the frame handlers' loop walks the list: it goes by place.
void World::SweepHoles() {
  auto& w = W();
  if (w.walking > 0 || w.holes <= 256 || w.holes <= w.active.size() / 2) return;
  std::erase_if(w.active, [](const WorldState::Entry& e) { return !e.b; });
  for (uint32_t i = 0; i < w.active.size(); ++i) w.active[i].b->listPlace_ = i;
  w.holes = 0;
}

// ---- Into and out of play ----------------------------------------------------

namespace {
template <class F>
void ForSubtree(GameObject* o, F&& f) {
  f(o);
  auto kids = o->children();  // copy: handlers may reparent
  for (auto k : kids)
    if (auto* c = k.get()) ForSubtree(c, f);
}

// The root and the descendants that are switched on themselves, not going
// below one that is switched off.
template <class F>
void ForActiveSubtree(GameObject* o, F&& f) {
  f(o);
  auto kids = o->children();
  for (auto k : kids)
    if (auto* c = k.get(); c && c->activeSelf()) ForActiveSubtree(c, f);
}

// A short list that asks the heap for nothing while it holds a handful, as
// nearly every object's behaviours and nearly every removed subtree do:
// objects go in and out of play by the dozen each frame.
template <class T>
class ShortList {
 public:
  void push_back(T* b) {
    if (n_ < kInline) {
      inline_[n_] = b;
    } else {
      if (more_.empty()) more_.assign(inline_, inline_ + kInline);
      more_.push_back(b);
    }
    ++n_;
  }
  T* const* begin() const { return n_ <= kInline ? inline_ : more_.data(); }
  T* const* end() const { return begin() + n_; }

 private:
  static constexpr size_t kInline = 8;
  T* inline_[kInline];
  std::vector<T*> more_;
  size_t n_ = 0;
};
using Behaviours = ShortList<Behaviour>;

// A copy: handlers may add behaviours to the object they run on.
Behaviours BehavioursOf(GameObject* o) {
  Behaviours copy;
  for (Behaviour* b : o->behaviours()) copy.push_back(b);
  return copy;
}

// Creation (the first time), activation and listing for the frame loop.
void Enable(GameObject* o) {
  for (Behaviour* b : BehavioursOf(o)) {
    if (!o->activeInHierarchy()) return;  // a handler switched it off again
    // Listed: a handler that ran earlier in this pass activated it already.
    if (World::Listed(b)) continue;
    if (!World::Awoken(b)) {
      World::Awoken(b) = true;
      b->Awake();
    }
    if (!o->activeInHierarchy()) return;
    if (World::Listed(b)) continue;
    World::List(b);
    b->OnEnable();
  }
}
}  // namespace

void World::Activated(GameObject* root) {
  if (W().building) {  // the scene's awake sweep handles it, survivors included
    ForSubtree(root, [](GameObject* o) { W().createdDuringBuild.push_back(o->ref()); });
    return;
  }
  ForSubtree(root, [](GameObject* o) {
    if (o->activeInHierarchy()) Enable(o);
  });
}

void World::Deactivated(GameObject* root) {
  // What was active below the root: descendants switched off themselves were
  // inactive already and hear nothing.
  ForActiveSubtree(root, [](GameObject* o) {
    if (o->body()) o->body()->velocity = {0, 0};
    if (o->collider()) PhysicsForget(o);  // back in play later, it touches anew
    if (o->sound()) Audio::device().Stop(o->sound()->id());  // an inactive object is silent
    World::StopRoutinesOf(o);
    // Only what heard its activation hears its deactivation.
    Behaviours enabled;
    for (Behaviour* b : BehavioursOf(o)) {
      if (World::Listed(b)) enabled.push_back(b);
      World::Unlist(b);
    }
    for (Behaviour* b : enabled) b->OnDisable();
  });
}

// ---- Leaving the world -------------------------------------------------------

void World::RemoveNow(GameObject* o) {
  auto& w = W();
  if (!o || o->removing_) return;
  bool wasActive = o->activeInHierarchy();
  ShortList<GameObject> all;
  ForSubtree(o, [&](GameObject* x) { all.push_back(x); });
  for (GameObject* x : all) {
    StopRoutinesOf(x);
    for (Behaviour* b : BehavioursOf(x)) {
      if (wasActive && x->activeInHierarchy() && b->listed_) b->OnDisable();
      if (b->awoken_) b->OnDestroy();
    }
  }
  // Routines the handlers above started on the departing objects go too.
  for (GameObject* x : all) StopRoutinesOf(x);
  // Unlisted everywhere in constant time. The parent's list of children and
  // the pending starts keep handles that read as missing from now on;
  // delayed calls and removals are dropped when they come due.
  for (GameObject* x : all) {
    x->removing_ = true;
    PhysicsForget(x);
    for (Behaviour* b : x->behaviours()) Unlist(b);
    Track(x);
    Keep(w.controls, &GameObject::controlSlot_, x, false);
  }
  for (GameObject* x : all) w.slots.Release(x->ref().index);
}

void World::AwakeBuilt() {
  auto& w = W();
  w.building = false;
  auto built = std::move(w.createdDuringBuild);
  w.createdDuringBuild.clear();
  for (ObjRef r : built) {
    GameObject* o = r.get();
    if (o && o->activeInHierarchy()) Enable(o);
  }
}

void World::StartPending() {
  auto& w = W();
  // Starts in activation order; what a Start activates starts in the same pass.
  // A behaviour switched off (enabled false) waits and starts once it is on.
  std::vector<WorldState::PendingStart> waiting;
  // The last call's list, to fill again without the heap (a Start that gets
  // here again finds it taken and uses one of its own).
  std::vector<Behaviour*> batch = std::move(w.startBatch);
  while (!w.toStart.empty()) {
    batch.clear();
    for (const auto& p : w.toStart)
      if (p.obj.get()) batch.push_back(p.b);  // its object is still in the world
    w.toStart.clear();
    std::sort(batch.begin(), batch.end(), ByOrder);
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    for (Behaviour* b : batch) {
      if (b->started_ || !b->listed_) continue;
      if (!b->enabled) {
        waiting.push_back({b, b->objectRef()});
        continue;
      }
      b->started_ = true;
      b->Start();
    }
  }
  if (!waiting.empty()) w.toStart.swap(waiting);  // toStart keeps its room otherwise
  batch.clear();
  w.startBatch = std::move(batch);
}

void Destroy(GameObject* o, float delay) {
  if (!o) return;
  auto& w = W();
  if (delay <= 0) {
    w.removeAtFrameEnd.push_back(o->ref());
    return;
  }
  Due d{Due::Remove, w.time + delay, w.seq++, o->ref()};
  w.due.push(d);
}

}  // namespace sv
