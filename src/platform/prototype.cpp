#include "platform/prototype.h"

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/data_internal.h"

namespace sv {

namespace {
// Keys of parts that are more than plain values: read anew for every copy.
constexpr const char* kNotPlain[] = {"sound", "camera", "rect", "text", "image", "button", "toggle", "animator"};
}  // namespace

void Prototype::Check() {
  if (sprites_ == Sprites::generation() && clips_ == Clips::generation() && components_ == Components::generation())
    return;
  kept_.clear();
  sprites_ = Sprites::generation();
  clips_ = Clips::generation();
  components_ = Components::generation();
}

const KeptObject* Prototype::Find(const nlohmann::json* node) const {
  auto it = kept_.find(node);
  return it != kept_.end() ? &it->second : nullptr;
}

KeptObject& Prototype::Keep(const nlohmann::json* node) {
  KeptObject& k = kept_[node];
  k = KeptObject();
  return k;
}

void Prototype::KeepParts(KeptObject& into, const nlohmann::json* node, const GameObject& o, bool active) {
  into.parts.reset();
  for (const char* key : kNotPlain)
    if (node->contains(key)) return;
  BuiltParts p;
  p.name = o.name;
  p.active = active;
  p.tag = o.tag;
  p.position = o.localPosition;
  p.angle = o.localAngle;
  p.scale = o.localScale;
  if (o.body()) p.body = *o.body();
  if (o.collider()) p.collider = *o.collider();
  if (o.sprite()) p.sprite = *o.sprite();
  if (o.spriteAnimation()) p.frames = *o.spriteAnimation();
  into.parts = std::move(p);
}

// Leaves name and active to the caller.
void Prototype::Apply(const BuiltParts& p, GameObject& o) {
  o.tag = p.tag;
  o.localPosition = p.position;
  o.localAngle = p.angle;
  o.localScale = p.scale;
  if (p.body) o.AddComponent<Body>(*p.body);
  if (p.collider) o.AddComponent<Collider>(*p.collider);
  if (p.sprite) o.AddComponent<SpriteDrawer>(*p.sprite);
  if (p.frames) o.AddComponent<SpriteAnimation>(*p.frames);
}

std::unique_ptr<Behaviour> Prototype::KeepBehaviour(const Components::Copying& c, const Behaviour& b) {
  std::unique_ptr<Behaviour> k = c.keep(b);
  k->owner_ = nullptr;  // kept apart: on no object
  return k;
}

Behaviour* Prototype::AddBehaviour(const KeptBehaviour& k, GameObject& o) {
  Behaviour* b = k.add(*k.read, o);
  // What the copy took of the one kept: it is new to play all the same. It
  // leaves the frame walk if the one it copies left it while reading.
  b->awoken_ = b->started_ = b->listed_ = false;
  b->listPlace_ = 0;
  b->order_ = 0;
  b->updates_ = b->updates_ && k.read->updates_;
  return b;
}

}  // namespace sv
