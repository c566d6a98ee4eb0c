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
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace sv {

using TemplateId = int;
constexpr TemplateId kNoTemplate = -1;

// Read-only view of one JSON object of scene data.
class Props {
 public:
  explicit Props(const nlohmann::json* node) : node_(node) {}
  bool Has(std::string_view key) const;
  float Float(std::string_view key, float def = 0) const;
  int Int(std::string_view key, int def = 0) const;
  bool Bool(std::string_view key, bool def = false) const;
  std::string Str(std::string_view key, std::string_view def = {}) const;
  Vec3 Vec(std::string_view key, Vec3 def = {}) const;
  std::vector<int> Ints(std::string_view key) const;
  std::vector<float> Floats(std::string_view key) const;
  std::vector<std::string> Strs(std::string_view key) const;
  SpriteId Sprite(std::string_view key) const;
  std::vector<SpriteId> SpriteList(std::string_view key) const;
  ClipId Clip(std::string_view key) const;
  std::vector<ClipId> ClipList(std::string_view key) const;
  TemplateId Template(std::string_view key) const;
  Props Child(std::string_view key) const;
  const nlohmann::json* node() const { return node_; }

 private:
  const nlohmann::json* node_;
};

// Builds objects from descriptions and resolves "@Name" references once the
// whole tree is built.
class Loader {
 public:
  void Obj(ObjRef& field, const Props& p, std::string_view key);
  void Objs(std::vector<ObjRef>& field, const Props& p, std::string_view key);
  template <class T>
  void Comp(Ref<T>& field, const Props& p, std::string_view key) {
    std::string name = p.Str(key);
    if (name.empty()) return;
    pending_.push_back([this, &field, name] { field.Set(Find(name)); });
  }
  template <class T>
  void Comps(std::vector<Ref<T>>& field, const Props& p, std::string_view key) {
    auto names = p.Strs(key);
    field.assign(names.size(), Ref<T>());
    for (size_t i = 0; i < names.size(); ++i)
      pending_.push_back([this, &field, i, n = names[i]] { if (i < field.size()) field[i].Set(Find(n)); });
  }
  void Binding(struct MethodBinding& b, const std::string& path);

  // Builds one object (with children) from a description; returns its root.
  GameObject* Build(const nlohmann::json& desc, GameObject* parent);
  // The same with the root's active flag forced (0 off, 1 on, -1 as described).
  GameObject* BuildAs(const nlohmann::json& desc, GameObject* parent, int active);
  // Resolves every pending reference. Run once after all Build calls.
  void Resolve();
  ObjRef Find(std::string_view path) const;

 private:
  std::vector<ObjRef> built_;
  std::vector<std::function<void()>> pending_;
};

namespace Components {
using Factory = std::function<Behaviour*(GameObject&)>;
void Register(std::string name, Factory f);
template <class T>
void Register(std::string name) {
  Register(std::move(name), [](GameObject& o) -> Behaviour* { return o.AddComponent<T>(); });
}
bool Known(std::string_view name);
}  // namespace Components

namespace Templates {
// Reads every resources/templates/*.json ({"Name": {description}, ...}).
int LoadFolder(const std::string& dir);
void Add(std::string name, const nlohmann::json& desc);
TemplateId Find(std::string_view name);  // logs once when unknown
const std::string& Name(TemplateId id);
void Clear();
}  // namespace Templates

// A fresh object tree copied from a template; its creation and activation
// handlers run at once when it is active (and the scene is running).
GameObject* Instantiate(TemplateId t, Vec3 position, bool active = true);
// Removes the object and its children at the end of the frame, or after `delay` scaled seconds.
void Destroy(GameObject* o, float delay = 0);

// Builds a scene from resources/scenes/NAME.json ({"objects": [...]}).
bool BuildSceneFromFile(const std::string& relativePath);
GameObject* FindObject(std::string_view name);  // first live object of that name

}  // namespace sv
