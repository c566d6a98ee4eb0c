// Scene objects, components and the handles that refer to them.
//
// Every object lives in the one World. An ObjRef is an index plus a generation:
// once the object is removed its slot's generation moves on and every old
// handle reads as missing instead of dangling.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/slot_table.h"

namespace sv {

class GameObject;
class Component;
class Behaviour;
class Body;
class Collider;
class SpriteDrawer;
class SoundSource;
class Animator;
class SpriteAnimation;
class Camera;
class UIButton;
class UIToggle;

using TagId = int;
TagId InternTag(std::string_view tag);
const std::string& TagName(TagId id);

struct ObjRef {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0 never names a live object
  inline GameObject* get() const;  // below: followed inline, it is on every hot path
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjRef&) const = default;
};

// A routine started on an object, named the same way: reads as stopped once
// the routine has ended or been stopped.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t gen = 0;  // 0: no routine
  explicit operator bool() const { return gen != 0; }
};

// A reference to a component of type T on some object; reads as null once the
// object is gone. The component pointer is cached per reference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c);  // NOLINT: implicit from a live component
  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjRef object() const { return obj_; }
  void Reset() { obj_ = {}; cached_ = nullptr; }
  void Set(ObjRef o) { obj_ = o; cached_ = nullptr; }

 private:
  ObjRef obj_;
  mutable T* cached_ = nullptr;
};

class Component {
 public:
  virtual ~Component() = default;
  GameObject& gameObject() const { return *owner_; }
  ObjRef objectRef() const;

 private:
  friend class GameObject;
  friend class Prototype;  // keeps copies of behaviours apart from any object
  GameObject* owner_ = nullptr;
};

// Methods of a behaviour reachable by name: delayed calls, UI buttons, toggles.
using MethodFn = void (*)(Behaviour&);
using MethodTable = std::unordered_map<std::string_view, MethodFn>;
#define SV_METHOD(Class, Name) \
  { #Name, [](::sv::Behaviour& b) { static_cast<Class&>(b).Name(); } }

class Props;
class Loader;

// The game's classes derive from Behaviour and override the handlers they need.
class Behaviour : public Component {
 public:
  virtual void Awake() {}       // creation: first time the object is active
  virtual void OnEnable() {}    // every activation, after Awake the first time
  virtual void OnDisable() {}
  virtual void Start() {}       // once, before the first frame handler
  virtual void Update() {}      // every frame while active
  virtual void OnTriggerEnter2D(Collider&) {}
  virtual void OnTriggerExit2D(Collider&) {}
  virtual void OnDestroy() {}
  // Reads template/scene values; refs are resolved by the loader later. It
  // reads its description and nothing else: the later copies of a template
  // are copies of what its first copy read, when the type can be copied.
  virtual void Load(const Props&, Loader&) {}
  virtual const MethodTable* Methods() const { return nullptr; }

  // Delayed call of a registered method, in scaled seconds. An unknown name
  // is logged and ignored.
  void Invoke(std::string_view method, float delay);
  bool enabled = true;

 protected:
  // Leaves this one out of the frame handlers' walk from now on: for a type
  // whose Update does nothing for some of its objects, as their description
  // says. Its other handlers are told as ever.
  void SkipUpdate();

 private:
  friend class World;
  friend class GameObject;  // sets updates_ when adding it
  friend class Prototype;   // copies of a template's behaviours start afresh
  bool awoken_ = false;
  bool started_ = false;
  bool listed_ = false;   // active: in the world's list of frame handlers if it has one
  bool updates_ = true;   // has a frame handler of its own (known from its type)
  uint32_t listPlace_ = 0;  // where in that list, while listed
  uint64_t order_ = 0;    // activation order: frame handlers run in it
};

class GameObject {
  // What every frame reads of every object in play comes first, packed
  // together: its handles, its activity, its parts and (below) its tag and
  // transform. A physics step reads these for thousands of objects.
  ObjRef parent_;
  ObjRef self_;
  bool active_ = true;
  bool hier_ = true;        // active itself and all its parents: kept up to date
  bool survives_ = false;
  bool removing_ = false;
  Body* body_ = nullptr;
  Collider* collider_ = nullptr;

 public:
  // Tags and activity.
  TagId tag = 0;
  bool CompareTag(std::string_view t) const { return TagName(tag) == t; }
  void SetTag(std::string_view t) { tag = InternTag(t); }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return hier_; }
  void SetActive(bool on);
  void DontDestroyOnLoad() { survives_ = true; }
  bool survivesSceneChange() const { return survives_; }

  // Transform. Angles are degrees about the axis out of the screen.
  Vec3 localPosition;
  float localAngle = 0;
  Vec3 localScale{1, 1, 1};
  std::string name;
  // A root's world transform is its own, read here without a call (game code
  // asks for it all the time); under a parent it is worked out.
  Vec3 position() const { return parent_.gen == 0 ? localPosition : PositionUnder(); }
  void SetPosition(Vec3 world) {
    if (parent_.gen == 0) localPosition = world;
    else SetPositionUnder(world);
  }
  float angle() const { return parent_.gen == 0 ? localAngle : AngleUnder(); }
  void SetAngle(float worldDeg);
  void Rotate(float deg) { localAngle += deg; }
  void ResetRotation() { localAngle = 0; }
  // Moves along the object's own axes (rotated by its world angle).
  void Translate(Vec3 delta);
  Vec2 lossyScale() const { return parent_.gen == 0 ? Vec2{localScale.x, localScale.y} : LossyScaleUnder(); }
  GameObject* parent() const { return parent_.get(); }
  // Null: a root. Under itself or one of its own descendants: refused and logged.
  void SetParent(GameObject* p);
  // Handles of removed children may linger here: they read as missing.
  const std::vector<ObjRef>& children() const { return children_; }
  GameObject* FindChild(std::string_view name) const;

  ObjRef ref() const { return self_; }
  bool beingRemoved() const { return removing_; }

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... a) {
    auto c = std::make_unique<T>(std::forward<A>(a)...);
    T* raw = c.get();
    Attach(std::move(c), PartsOf(raw));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    // A behaviour is looked for among the behaviours only (the same order):
    // the engine's parts before it are never asked.
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      // One of the very type asked for is most often the one found: told
      // by its type alone, before a cast that walks the classes.
      for (Behaviour* b : behaviours_) {
        if (typeid(*b) == typeid(T)) return static_cast<T*>(b);
        if (auto* t = dynamic_cast<T*>(b)) return t;
      }
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The behaviours among the components, in the order they were added.
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

  // Built-ins looked up often, kept at hand. Read-only: the engine sets them
  // when the component is added.
  Body* body() const { return body_; }
  Collider* collider() const { return collider_; }
  SpriteDrawer* sprite() const { return sprite_; }
  SoundSource* sound() const { return sound_; }
  class Animator* animator() const { return animator_; }
  class SpriteAnimation* spriteAnimation() const { return spriteAnimation_; }
  float groupAlpha = 1;  // multiplies the alpha of UI drawn in this subtree

 private:
  friend class World;
  // What a new component is besides a Component, known from its type when it
  // is added, so adding one asks nothing of it at run time.
  struct Parts {
    Body* body = nullptr;
    Collider* collider = nullptr;
    SpriteDrawer* sprite = nullptr;
    SoundSource* sound = nullptr;
    Animator* animator = nullptr;
    SpriteAnimation* spriteAnimation = nullptr;
    Camera* camera = nullptr;
    Behaviour* behaviour = nullptr;
    bool updates = false;  // a behaviour whose type has its own Update
    bool control = false;  // a button or a toggle: keys and pads can reach it
  };
  template <class T>
  static Parts PartsOf(T* c) {
    Parts p;
    if constexpr (std::is_base_of_v<Body, T>) p.body = c;
    if constexpr (std::is_base_of_v<Collider, T>) p.collider = c;
    if constexpr (std::is_base_of_v<SpriteDrawer, T>) p.sprite = c;
    if constexpr (std::is_base_of_v<SoundSource, T>) p.sound = c;
    if constexpr (std::is_base_of_v<Animator, T>) p.animator = c;
    if constexpr (std::is_base_of_v<SpriteAnimation, T>) p.spriteAnimation = c;
    if constexpr (std::is_base_of_v<Camera, T>) p.camera = c;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      p.behaviour = c;
      // Update named through T is Behaviour's own empty one unless T or a
      // class between them overrides it: such behaviours are never called.
      p.updates = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    }
    if constexpr (std::is_base_of_v<UIButton, T> || std::is_base_of_v<UIToggle, T>) p.control = true;
    return p;
  }
  void Attach(std::unique_ptr<Component> c, const Parts& parts);
  // The transforms of an object with a parent set (that may be gone since).
  Vec3 PositionUnder() const;
  void SetPositionUnder(Vec3 world);
  float AngleUnder() const;
  Vec2 LossyScaleUnder() const;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Behaviour*> behaviours_;
  std::vector<ObjRef> children_;
  int bodySlot_ = -1;       // place in the world's list of active bodies
  int colliderSlot_ = -1;   // place in the world's list of active colliders
  SpriteDrawer* sprite_ = nullptr;
  SoundSource* sound_ = nullptr;
  class Animator* animator_ = nullptr;
  class SpriteAnimation* spriteAnimation_ = nullptr;
  // Seldom used, so kept after what every frame reads.
  int animatedSlot_ = -1;   // place in the world's list of active animated objects
  int controlSlot_ = -1;    // place in the world's list of objects with a button or toggle
  std::vector<RoutineHandle> routines_;  // started on it (some may have ended)
};

GameObject* Resolve(ObjRef r);

// A slot of the world's object table.
struct ObjectSlot {
  std::unique_ptr<GameObject> obj;
};
namespace detail {
// The world's object table (set when the world is first made; it lives for
// the program), so that following a handle is a few loads, not a call.
extern SlotTable<ObjectSlot>* objectSlots;
}  // namespace detail

inline GameObject* ObjRef::get() const {
  if (gen == 0 || !detail::objectSlots) return nullptr;
  auto* s = detail::objectSlots->Find(index, gen);
  return s && s->obj && !s->obj->beingRemoved() ? s->obj.get() : nullptr;
}

template <class T>
Ref<T>::Ref(T* c) : obj_(c ? c->objectRef() : ObjRef{}), cached_(c) {}

template <class T>
T* Ref<T>::get() const {
  GameObject* o = obj_.get();
  if (!o) { cached_ = nullptr; return nullptr; }
  if (!cached_) cached_ = o->GetComponent<T>();
  return cached_;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (auto c : children_)
    if (auto* o = c.get())
      if (auto* t = o->GetComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace sv
