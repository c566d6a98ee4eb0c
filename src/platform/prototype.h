// What the copies of a template are made of, object by object, learnt from
// the first copy that read it: the engine's parts and the behaviours as they
// came out of the description. Later copies take them as they are instead of
// reading the description again (a ship's death makes an explosion: hundreds
// a second in a busy fight). Game logic never includes this.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data.h"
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

// One behaviour as it was right after reading its description (its
// references not yet found), and the references it asked for, by where they
// lie inside it: a copy asks the same for its own fields, so they find the
// copy's own objects.
struct KeptBehaviour {
  std::unique_ptr<Behaviour> read;
  Behaviour* (*add)(const Behaviour& from, GameObject& to);
  struct Reference {
    size_t offset;  // from the start of the behaviour
    size_t index;
    std::string name;
    Loader::SetRef set;
  };
  std::vector<Reference> refs;
};

struct KeptObject {
  std::optional<BuiltParts> parts;  // nullopt: not plain, read anew
  // nullopt: read anew (a behaviour that cannot be copied, or that asked for
  // a reference outside itself).
  std::optional<std::vector<KeptBehaviour>> behaviours;
  bool leaf = false;  // its description has no children
  // Plain parts, behaviours copied, no references and no children: a copy
  // needs nothing of the reader.
  bool whole() const {
    if (!leaf || !parts || !behaviours) return false;
    for (const KeptBehaviour& b : *behaviours)
      if (!b.refs.empty()) return false;
    return true;
  }
};

class Prototype {
 public:
  // Drops everything kept when what names read to may have changed (picture
  // and clip names, behaviour types): once before each copy is built.
  void Check();
  // What is kept for the description at `node` (inside the template's kept
  // description), or null.
  const KeptObject* Find(const nlohmann::json* node) const;
  // A fresh entry for `node`, for its copy to fill as it reads it.
  KeptObject& Keep(const nlohmann::json* node);
  // Keeps what `o` was given from its description `node`, when it is plain.
  static void KeepParts(KeptObject& into, const nlohmann::json* node, const GameObject& o, bool active);
  // Gives `o` the kept parts in the order the reader adds them.
  static void Apply(const BuiltParts& parts, GameObject& o);
  // A copy of `b` as it is now; its lifecycle as a fresh one's once added.
  static std::unique_ptr<Behaviour> KeepBehaviour(const Components::Copying& c, const Behaviour& b);
  static Behaviour* AddBehaviour(const KeptBehaviour& k, GameObject& o);

 private:
  std::unordered_map<const nlohmann::json*, KeptObject> kept_;
  int sprites_ = -1, clips_ = -1, components_ = -1;  // generations they were read with
};

}  // namespace sv
