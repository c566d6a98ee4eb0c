// Scene data: templates and scene layouts read from resources/*.json.
//
// An object description is JSON:
//   {"name": "Enemy0", "tag": "Enemy", "active": true, "pos": [x, y, z],
//    "angle": 0, "scale": [sx, sy, sz], "world": false,
//    "body": {"mass": 1}, "collider": {"box": [w, h]} | {"circle": r},
//    "sprite": {"name": "ship", "layer": 2, "order": 0, "color": [r,g,b,a]},
//    "frames": {"names": ["explosion_0", ...], "fps": 12, "loop": false},
//    "sound": {"clip": "shoot", "loop": false, "volume": 1},
//    "rect": [w, h], "text": {...}, "image": {...}, "button": "@Obj.Method",
//    "focus": 1 | false, "shortcut": "bomb" (keys and pads: see UIRect),
//    "toggle": {...}, "animator": {"On": [[t, alpha, scale], ...]}, "camera": {"size": 6},
//    "components": {"Enemy": {"speed": 2, "player": "@Player", ...}},
//    "children": [ ... ], "template": "Name" (build from a template, then apply the rest)}
// A string "@Name" refers to an object: first among the objects built by the
// same call (a template's own tree), then among every live object.
// "@Name/Child" walks children by name.
//
// The reader is strict: a value of the wrong type or out of range, or a key
// that nothing reads, is told in one log line naming the file, the object and
// the key, and the part keeps its own default. Trees nested deeper than any
// game needs are cut with a log line (see data_internal.h for the limits).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "platform/object.h"
#include "platform/props.h"

namespace sv {

// A fresh object tree copied from a template; its creation and activation
// handlers run at once when it is active (and the scene is running). The
// first copy of a template tells what is wrong with it; later copies are quiet.
GameObject* Instantiate(TemplateId t, Vec3 position, bool active = true);

struct KeptObject;
namespace Components {
struct Copying;
}

// Builds objects from descriptions and resolves "@Name" references once the
// whole tree is built.
class Loader {
 public:
  // Gives a reference field (the entry `index` of a list field) the object found.
  using SetRef = void (*)(void* field, size_t index, ObjRef found);
  // `origin` names the file in messages. A quiet loader tells no problems: a
  // template's first copy told them all.
  explicit Loader(std::string origin = "scene data", bool quiet = false);
  void Obj(ObjRef& field, const Props& p, std::string_view key);
  void Objs(std::vector<ObjRef>& field, const Props& p, std::string_view key);
  template <class T>
  void Comp(Ref<T>& field, const Props& p, std::string_view key) {
    std::string name = p.Str(key);
    if (name.empty()) return;
    Ask(&field, 0, std::move(name), [](void* f, size_t, ObjRef r) { static_cast<Ref<T>*>(f)->Set(r); });
  }
  template <class T>
  void Comps(std::vector<Ref<T>>& field, const Props& p, std::string_view key) {
    auto names = p.Strs(key);
    field.assign(names.size(), Ref<T>());
    for (size_t i = 0; i < names.size(); ++i)
      Ask(&field, i, std::move(names[i]), [](void* f, size_t at, ObjRef r) {
        auto& list = *static_cast<std::vector<Ref<T>>*>(f);
        if (at < list.size()) list[at].Set(r);
      });
  }
  void Binding(struct MethodBinding& b, const std::string& path);

  // Builds one object (with children) from a description; returns its root,
  // or null when the build has already made as many objects as one may.
  GameObject* Build(const nlohmann::json& desc, GameObject* parent);
  // The same with the root's active flag forced (0 off, 1 on, -1 as described).
  GameObject* BuildAs(const nlohmann::json& desc, GameObject* parent, int active);
  // Resolves every pending reference. Run once after all Build calls.
  void Resolve();
  ObjRef Find(std::string_view path) const;

 private:
  friend GameObject* Instantiate(TemplateId t, Vec3 position, bool active);
  // `self`: the template `desc` is the description of, if any.
  GameObject* BuildTree(const nlohmann::json& desc, GameObject* parent, int active, int depth, TemplateId self);
  void ReadBuiltins(GameObject& o, const Props& p);
  // `keeping`: where a template's first copy keeps what its behaviours read.
  void ReadComponents(GameObject& o, const Props& p, KeptObject* keeping);
  std::string Where() const;  // the file and the object being built, for messages
  void Tell(const std::string& text, bool& told) const;

  // A reference asked for: `set` gives the field (at `index` of a list) the
  // object found by `name` once the whole tree is built. Kept as data, not as
  // a closure, so that a copy of a template can ask the same of its own
  // behaviours' fields.
  struct Pending {
    void* field;
    size_t index;
    std::string name;
    SetRef set;
  };
  void Ask(void* field, size_t index, std::string name, SetRef set) {
    pending_.push_back({field, index, std::move(name), set});
  }
  // A template's copies after the first: behaviours copied from what the
  // first one read, or kept from it while it reads them.
  void CopyBehaviours(GameObject& o, const KeptObject& kept);
  bool KeepBehaviour(KeptObject& into, const Components::Copying& c, const Behaviour& b, size_t firstAsked);

  std::vector<ObjRef> built_;
  std::vector<Pending> pending_;
  std::string origin_;
  bool quiet_;
  std::vector<std::string> path_;      // names from the root down to the object being built
  std::vector<TemplateId> templates_;  // the templates whose copies the objects being built are inside
  bool toldDepth_ = false, toldCount_ = false;
  // Building a copy of a template: its prototype, and how deep the build is
  // in descriptions made for this build alone (a nested "template" patched),
  // whose parts are not kept.
  class Prototype* proto_ = nullptr;
  int patchedDepth_ = 0;
};

namespace Components {
using Factory = std::function<Behaviour*(GameObject&)>;
// What a behaviour type can do besides being made: a copy of one just read
// (kept apart, then added to another object). Only types that can be copied
// have them; a template's later copies then copy what its first copy read
// instead of reading the description again.
struct Copying {
  std::unique_ptr<Behaviour> (*keep)(const Behaviour& from) = nullptr;
  Behaviour* (*add)(const Behaviour& from, GameObject& to) = nullptr;
  size_t size = 0;  // of the type: the references it asks for lie inside
};
void Register(std::string name, Factory f, Copying copying = {});
template <class T>
void Register(std::string name) {
  Copying c;
  if constexpr (std::is_copy_constructible_v<T>) {
    c.keep = [](const Behaviour& b) -> std::unique_ptr<Behaviour> {
      return std::make_unique<T>(static_cast<const T&>(b));
    };
    c.add = [](const Behaviour& b, GameObject& o) -> Behaviour* { return o.AddComponent<T>(static_cast<const T&>(b)); };
    c.size = sizeof(T);
  }
  Register(std::move(name), [](GameObject& o) -> Behaviour* { return o.AddComponent<T>(); }, c);
}
bool Known(std::string_view name);
}  // namespace Components

namespace Templates {
// Reads every resources/templates/*.json ({"Name": {description}, ...}).
int LoadFolder(const std::string& dir);
// Reads the templates of one file's text; `origin` names it in messages.
int LoadText(std::string_view text, const std::string& origin);
// `origin` names where the description came from in messages (default: the template's name).
void Add(std::string name, const nlohmann::json& desc, std::string origin = {});
TemplateId Find(std::string_view name);  // logs once when unknown
const std::string& Name(TemplateId id);
void Clear();
}  // namespace Templates

// Removes the object and its children at the end of the frame, or after `delay` scaled seconds.
void Destroy(GameObject* o, float delay = 0);

// Builds a scene from resources/scenes/NAME.json ({"physics": [[tag, tag], ...], "objects": [...]}).
bool BuildSceneFromFile(const std::string& relativePath);
// The same from a file's text; `origin` names it in messages. False when the
// text is not a scene (logged).
bool BuildSceneFromText(std::string_view text, const std::string& origin);
GameObject* FindObject(std::string_view name);  // first live object of that name

}  // namespace sv
