/*
 * Remembers the parts an object got from its description, keyed by the address of that
 * description's JSON node, and puts copies of them on later objects. Find comes first; on null the
 * caller reads the description itself and may hand the result to Keep. Both drop everything when
 * the sprite generation has changed.
 */
#include "platform/prototype.h"

#include <nlohmann/json.hpp>

namespace sv {

namespace {
// Keys of parts that are more than plain values: read anew for every copy.
constexpr const char* kNotPlain[] = {"sound", "camera", "rect", "text", "image", "button", "toggle", "animator"};
}  // namespace

const BuiltParts* Prototype::Find(const nlohmann::json* node) {
  if (sprites_ != Sprites::generation()) {  // pictures named in them may have other ids now
    parts_.clear();
    sprites_ = Sprites::generation();
    return nullptr;
  }
  auto it = parts_.find(node);
  return it != parts_.end() && it->second ? &*it->second : nullptr;
}

void Prototype::Keep(const nlohmann::json* node, const GameObject& o, bool active) {
  if (sprites_ != Sprites::generation()) {
    parts_.clear();
    sprites_ = Sprites::generation();
  }
  auto& slot = parts_[node];
  // An emptied slot marks the node as not plain, and Find answers null for it as for an unknown
  // one.
  slot.reset();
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
  slot = std::move(p);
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

}  // namespace sv
