// What the copies of a template are made of, object by object, learnt from
// the first copy that read it: the engine's own parts as they came out of the
// description. Later copies take them as they are instead of reading the
// description again (a ship's death makes an explosion: hundreds a second in a
// busy fight). Behaviours still read their own part of the description.
// Game logic never includes this.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/sprite.h"

namespace sv {

// The parts read from one object's description. Only descriptions whose
// parts are plain values are kept (transform, tag, body, collider, picture,
// frames): a sound source or a UI element is read anew each time.
struct BuiltParts {
  std::string name;
  bool active = true;
  TagId tag = 0;
  Vec3 position, scale{1, 1, 1};
  float angle = 0;
  std::optional<Body> body;
  std::optional<Collider> collider;
  std::optional<SpriteDrawer> sprite;
  std::optional<SpriteAnimation> frames;
};

class Prototype {
 public:
  // The parts kept for the description at `node` (inside the template's kept
  // description), or null.
  const BuiltParts* Find(const nlohmann::json* node);
  // Keeps what `o` was given from its description `node`, when it is plain.
  void Keep(const nlohmann::json* node, const GameObject& o, bool active);
  // Gives `o` the kept parts in the order the reader adds them.
  static void Apply(const BuiltParts& parts, GameObject& o);

 private:
  std::unordered_map<const nlohmann::json*, std::optional<BuiltParts>> parts_;  // nullopt: not plain
  int sprites_ = -1;  // Sprites::generation() they were read with
};

}  // namespace sv
