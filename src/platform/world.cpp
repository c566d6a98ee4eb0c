// Objects, their lifecycle, the frame loop and scene changes.
#include "platform/world.h"

#include <algorithm>

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world_internal.h"

namespace sv {

namespace {
std::vector<std::string>& TagTable() {
  static std::vector<std::string> t{"Untagged"};
  return t;
}
}  // namespace

WorldState& W() {
  static WorldState* w = new WorldState();  // lives for the program; Reset renews it
  return *w;
}

TagId InternTag(std::string_view tag) {
  auto& t = TagTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == tag) return static_cast<TagId>(i);
  t.emplace_back(tag);
  return static_cast<TagId>(t.size() - 1);
}

const std::string& TagName(TagId id) {
  auto& t = TagTable();
  return (id >= 0 && static_cast<size_t>(id) < t.size()) ? t[id] : t[0];
}

GameObject* ObjRef::get() const {
  auto& w = W();
  if (gen == 0 || index >= w.slots.size()) return nullptr;
  const Slot& s = w.slots[index];
  return (s.gen == gen && s.obj && !s.obj->beingRemoved()) ? s.obj.get() : nullptr;
}

GameObject* Resolve(ObjRef r) { return r.get(); }

ObjRef Component::objectRef() const { return owner_ ? owner_->ref() : ObjRef{}; }

// ---- GameObject --------------------------------------------------------

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  bool was = hier_;
  active_ = on;
  World::UpdateHierarchy(this);
  bool now = hier_;
  if (!was && now) World::Activated(this);
  if (was && !now) World::Deactivated(this);
}

Vec3 GameObject::position() const {
  GameObject* p = parent_.get();
  if (!p) return localPosition;
  Vec3 pp = p->position();
  Vec2 s = p->lossyScale();
  Vec2 r = RotateDeg({localPosition.x * s.x, localPosition.y * s.y}, p->angle());
  return {pp.x + r.x, pp.y + r.y, pp.z + localPosition.z};
}

void GameObject::SetPosition(Vec3 world) {
  GameObject* p = parent_.get();
  if (!p) { localPosition = world; return; }
  Vec3 pp = p->position();
  Vec2 s = p->lossyScale();
  Vec2 r = RotateDeg({world.x - pp.x, world.y - pp.y}, -p->angle());
  localPosition = {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, world.z - pp.z};
}

float GameObject::angle() const {
  float a = localAngle;
  for (GameObject* p = parent_.get(); p; p = p->parent_.get()) a += p->localAngle;
  return a;
}

void GameObject::SetAngle(float worldDeg) {
  GameObject* p = parent_.get();
  localAngle = p ? worldDeg - p->angle() : worldDeg;
}

void GameObject::Translate(Vec3 delta) {
  Vec2 r = RotateDeg(delta.xy(), angle());
  Vec3 pos = position();
  SetPosition({pos.x + r.x, pos.y + r.y, pos.z + delta.z});
}

Vec2 GameObject::lossyScale() const {
  Vec2 s{localScale.x, localScale.y};
  for (GameObject* p = parent_.get(); p; p = p->parent_.get()) {
    s.x *= p->localScale.x;
    s.y *= p->localScale.y;
  }
  return s;
}

void GameObject::SetParent(GameObject* p) {
  bool was = hier_;
  if (GameObject* old = parent_.get()) {
    auto& c = old->children_;
    c.erase(std::remove(c.begin(), c.end(), self_), c.end());
  }
  parent_ = p ? p->ref() : ObjRef{};
  if (p) p->children_.push_back(self_);
  World::UpdateHierarchy(this);
  // Moving under a parent that is off (or back from one) switches the subtree.
  bool now = hier_;
  if (!was && now) World::Activated(this);
  if (was && !now) World::Deactivated(this);
}

GameObject* GameObject::FindChild(std::string_view n) const {
  for (auto c : children_)
    if (auto* o = c.get(); o && o->name == n) return o;
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Body*>(raw)) body_ = b;
  if (auto* col = dynamic_cast<Collider*>(raw)) collider_ = col;
  World::Track(this);
  if (auto* a = dynamic_cast<Animator*>(raw)) animator_ = a;
  if (auto* a = dynamic_cast<SpriteAnimation*>(raw)) spriteAnimation_ = a;
  if (animator_ || spriteAnimation_) {
    auto& a = W().animated;
    if (std::find(a.begin(), a.end(), this) == a.end()) a.push_back(this);
  }
  if (auto* s = dynamic_cast<SpriteDrawer*>(raw)) sprite_ = s;
  if (auto* s = dynamic_cast<SoundSource*>(raw)) sound_ = s;
  if (auto* cam = dynamic_cast<Camera*>(raw); cam && !W().mainCamera) W().mainCamera = Ref<Camera>(cam);
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    behaviours_.push_back(b);
  }
}

// ---- World internals ---------------------------------------------------

GameObject* World::Create(std::string name, GameObject* parent, bool active) {
  auto& w = W();
  uint32_t idx;
  if (!w.freeSlots.empty()) {
    idx = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    idx = static_cast<uint32_t>(w.slots.size());
    w.slots.emplace_back();
  }
  Slot& s = w.slots[idx];
  // Generations are unique for the whole run (even across Engine::Reset), so
  // a handle from an earlier world can never name a new object.
  static uint32_t nextGen = 0;
  if (++nextGen == 0) nextGen = 1;
  s.gen = nextGen;
  s.obj = std::make_unique<GameObject>();
  GameObject* o = s.obj.get();
  o->name = std::move(name);
  o->self_ = ObjRef{idx, s.gen};
  o->active_ = active;
  o->hier_ = active;
  if (parent) {  // a new object has no handlers to tell yet
    o->parent_ = parent->ref();
    parent->children_.push_back(o->self_);
    UpdateHierarchy(o);
  }
  return o;
}

void World::Track(GameObject* o) {
  auto& w = W();
  auto keep = [&](std::vector<GameObject*>& list, int& slot, bool want, bool isBody) {
    if (want && slot < 0) {
      slot = static_cast<int>(list.size());
      list.push_back(o);
    } else if (!want && slot >= 0) {
      GameObject* last = list.back();
      list[slot] = last;
      (isBody ? last->bodySlot_ : last->colliderSlot_) = slot;
      list.pop_back();
      slot = -1;
    }
  };
  bool live = o->hier_ && !o->removing_;
  keep(w.bodies, o->bodySlot_, live && o->body(), true);
  keep(w.colliders, o->colliderSlot_, live && o->collider(), false);
}

void World::UpdateHierarchy(GameObject* o) {
  GameObject* p = o->parent_.get();
  bool h = o->active_ && (!p || p->hier_);
  o->hier_ = h;
  Track(o);
  for (ObjRef k : o->children_)
    if (GameObject* c = k.get()) UpdateHierarchy(c);
}


bool World::ByOrder(const Behaviour* a, const Behaviour* b) { return a->order_ < b->order_; }

// Frame handlers run in the order their objects were activated: a behaviour
// is appended when it becomes active and leaves a hole when it stops; holes
// are swept out once they are many.
void World::List(Behaviour* b) {
  auto& w = W();
  if (!b->started_) w.toStart.push_back(b);
  if (b->listed_) return;
  b->listed_ = true;
  b->order_ = ++w.behaviourSeq;
  w.active.push_back({b, b->order_});
}

void World::Unlist(Behaviour* b) {
  auto& w = W();
  if (!b->listed_) return;
  b->listed_ = false;
  if (++w.holes > 256 && w.holes > w.active.size() / 2) {
    std::erase_if(w.active, [](const WorldState::Entry& e) { return !Current(e); });
    w.holes = 0;
  }
}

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

// A copy: handlers may add behaviours to the object they run on.
std::vector<Behaviour*> BehavioursOf(GameObject* o) { return o->behaviours(); }
}  // namespace

namespace {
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
    std::vector<Behaviour*> enabled;
    for (Behaviour* b : BehavioursOf(o)) {
      if (World::Listed(b)) enabled.push_back(b);
      World::Unlist(b);
    }
    for (Behaviour* b : enabled) b->OnDisable();
  });
}

void World::StopRoutinesOf(const GameObject* o) {
  auto& w = W();
  for (uint32_t i = 0; i < w.routines.size(); ++i) {
    RoutineSlot& r = w.routines[i];
    if (r.live && r.owner.get() == o) StopRoutine(RoutineHandle{i, r.gen});
  }
}

void World::RemoveNow(GameObject* o) {
  auto& w = W();
  if (!o || o->removing_) return;
  bool wasActive = o->activeInHierarchy();
  std::vector<GameObject*> all;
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
  if (GameObject* p = o->parent()) {
    auto& c = p->children_;
    c.erase(std::remove(c.begin(), c.end(), o->ref()), c.end());
  }
  for (GameObject* x : all) {
    x->removing_ = true;
    PhysicsForget(x);
    for (Behaviour* b : BehavioursOf(x)) {
      b->listed_ = false;
      std::erase_if(w.active, [b](const WorldState::Entry& e) { return e.b == b; });
      std::erase(w.toStart, b);
    }
    Track(x);
    std::erase(w.animated, x);
  }
  for (GameObject* x : all) {
    uint32_t idx = x->ref().index;
    Slot& s = w.slots[idx];
    s.obj.reset();
    s.gen = 0;
    w.freeSlots.push_back(idx);
  }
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
  std::vector<Behaviour*> waiting;
  while (!w.toStart.empty()) {
    auto batch = std::move(w.toStart);
    w.toStart.clear();
    std::sort(batch.begin(), batch.end(), ByOrder);
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    for (Behaviour* b : batch) {
      if (b->started_ || !b->listed_) continue;
      if (!b->enabled) {
        waiting.push_back(b);
        continue;
      }
      b->started_ = true;
      b->Start();
    }
  }
  w.toStart = std::move(waiting);
}

void World::ChangeScene() {
  auto& w = W();
  w.sceneRequested = false;
  std::string name = w.pendingScene;
  auto it = w.scenes.find(name);
  if (it == w.scenes.end()) {
    Log::Line("Scene not found: \"" + name + "\"");
    return;
  }
  // Remove every root that does not survive; their calls and routines go with them.
  std::vector<GameObject*> roots;
  for (auto& s : w.slots)
    if (s.obj && !s.obj->removing_ && !s.obj->parent() && !s.obj->survivesSceneChange())
      roots.push_back(s.obj.get());
  for (GameObject* r : roots) RemoveNow(r);
  w.removeAtFrameEnd.clear();
  PhysicsReset();
  InputReset();
  w.mainCamera.Reset();
  w.activeScene = name;
  w.running = false;
  w.building = true;
  it->second();
  AwakeBuilt();
  StartPending();
  w.running = true;
}

// ---- Engine ------------------------------------------------------------

namespace Engine {

void Reset() {
  auto& w = W();
  // Tear down everything the old world held, routines first.
  for (auto& r : w.routines)
    if (r.live && r.h) r.h.destroy();
  w.routines.clear();
  for (auto& s : w.slots) s.obj.reset();
  w = WorldState();
  PhysicsReset();
  Physics::ClearPairFilter();
  InputReset();
  ControlsReset();
  Time::SetTimeScale(1);
}

void Boot(const std::string& firstScene) {
  auto& w = W();
  w.pendingScene = firstScene;
  World::ChangeScene();
}

void Frame(float unscaledDt) {
  auto& w = W();
  if (unscaledDt < 0) unscaledDt = 0;
  w.unscaledDt = unscaledDt;
  float clamped = std::min(unscaledDt, Time::kMaxFrame);
  w.dt = clamped * w.timeScale;
  ++w.frame;

  Ads::Pump(unscaledDt);
  InputBeginFrame();
  InputHandleUI();

  // What came into play since the last frame starts before it can touch anything.
  World::StartPending();
  w.accumulator += w.dt;
  while (w.accumulator >= Time::kFixedStep) {
    w.accumulator -= Time::kFixedStep;
    PhysicsStep(Time::kFixedStep);
  }

  World::StartPending();  // what a contact handler brought into play
  // A snapshot: handlers switch objects on and off while it runs. What was
  // switched off in this frame is skipped; what was switched on waits a frame.
  w.activeFrame = w.active;
  for (const WorldState::Entry& e : w.activeFrame) {
    if (!World::Current(e) || !e.b->enabled || !World::Started(e.b)) continue;
    e.b->Update();
  }
  AnimatorsAdvance(w.dt);

  w.time += w.dt;
  World::RunDue();

  auto removals = std::move(w.removeAtFrameEnd);
  w.removeAtFrameEnd.clear();
  for (ObjRef r : removals) World::RemoveNow(r.get());
  Audio::device().Pump();

  if (w.sceneRequested) World::ChangeScene();
}

size_t objectCount() {
  size_t n = 0;
  for (auto& s : W().slots)
    if (s.obj && !s.obj->beingRemoved()) ++n;
  return n;
}

std::vector<GameObject*> AllObjects() {
  std::vector<GameObject*> out;
  for (auto& s : W().slots)
    if (s.obj && !s.obj->beingRemoved()) out.push_back(s.obj.get());
  return out;
}

bool sceneRunning() { return W().running; }

}  // namespace Engine

// ---- Time --------------------------------------------------------------

namespace Time {
float deltaTime() { return W().dt; }
float unscaledDeltaTime() { return W().unscaledDt; }
float time() { return static_cast<float>(W().time); }
float timeScale() { return W().timeScale; }
void SetTimeScale(float s) { W().timeScale = s < 0 ? 0 : s; }
int frameCount() { return W().frame; }
}  // namespace Time

// ---- Scenes ------------------------------------------------------------

namespace SceneManager {
void Register(std::string name, Builder build) { W().scenes[std::move(name)] = std::move(build); }
void LoadScene(std::string_view name) {
  W().pendingScene = std::string(name);
  W().sceneRequested = true;
}
const std::string& activeScene() { return W().activeScene; }
}  // namespace SceneManager

namespace Application {
void Quit() { W().quit = true; }
bool quitRequested() { return W().quit; }
}  // namespace Application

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
