// Parents and children: activity in the hierarchy, reparenting, transforms,
// and the lists of active parts the physics step walks.
#include <algorithm>

#include "platform/log.h"
#include "platform/world_internal.h"

namespace sv {

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  bool was = hier_;
  active_ = on;
  World::UpdateHierarchy(this);
  bool now = hier_;
  if (!was && now) World::Activated(this);
  if (was && !now) World::Deactivated(this);
}

void GameObject::SetParent(GameObject* p) {
  // Under itself or its own descendant it would hang in a loop of parents.
  for (GameObject* a = p; a; a = a->parent())
    if (a == this) {
      Log::Line("Object \"" + name + "\" cannot be put under \"" + p->name + "\": that is itself or below it");
      return;
    }
  bool was = hier_;
  if (GameObject* old = parent_.get()) {
    auto& c = old->children_;
    c.erase(std::remove(c.begin(), c.end(), self_), c.end());
  }
  parent_ = p ? p->ref() : ObjRef{};
  if (p) World::AddChild(p, self_);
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

// A removed child stays in its parent's list as a handle that reads as
// missing, so removing never walks the siblings. Such handles are swept out
// when the list is full; if that frees less than half, the list doubles, so
// a sweep comes at most once per half a list of additions.
void World::AddChild(GameObject* parent, ObjRef child) {
  auto& k = parent->children_;
  if (k.size() == k.capacity() && !k.empty()) {
    std::erase_if(k, [](ObjRef r) { return !r.get(); });
    if (k.size() > k.capacity() / 2) k.reserve(k.capacity() * 2);
  }
  k.push_back(child);
}

// ---- Transforms ----------------------------------------------------------

Vec3 GameObject::PositionUnder() const {
  GameObject* p = Follow(parent_);
  if (!p) return localPosition;
  Vec3 pp = p->position();
  Vec2 s = p->lossyScale();
  Vec2 r = RotateDeg({localPosition.x * s.x, localPosition.y * s.y}, p->angle());
  return {pp.x + r.x, pp.y + r.y, pp.z + localPosition.z};
}

void GameObject::SetPositionUnder(Vec3 world) {
  GameObject* p = Follow(parent_);
  if (!p) { localPosition = world; return; }
  Vec3 pp = p->position();
  Vec2 s = p->lossyScale();
  Vec2 r = RotateDeg({world.x - pp.x, world.y - pp.y}, -p->angle());
  localPosition = {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, world.z - pp.z};
}

float GameObject::AngleUnder() const {
  float a = localAngle;
  for (GameObject* p = Follow(parent_); p; p = Follow(p->parent_)) a += p->localAngle;
  return a;
}

void GameObject::SetAngle(float worldDeg) {
  GameObject* p = Follow(parent_);
  localAngle = p ? worldDeg - p->angle() : worldDeg;
}

void GameObject::Translate(Vec3 delta) {
  Vec2 r = RotateDeg(delta.xy(), angle());
  Vec3 pos = position();
  SetPosition({pos.x + r.x, pos.y + r.y, pos.z + delta.z});
}

Vec2 GameObject::LossyScaleUnder() const {
  Vec2 s{localScale.x, localScale.y};
  for (GameObject* p = Follow(parent_); p; p = Follow(p->parent_)) {
    s.x *= p->localScale.x;
    s.y *= p->localScale.y;
  }
  return s;
}

// ---- Activity in the hierarchy ---------------------------------------------

void World::UpdateHierarchy(GameObject* o) {
  GameObject* p = Follow(o->parent_);
  bool h = o->active_ && (!p || p->hier_);
  o->hier_ = h;
  Track(o);
  for (ObjRef k : o->children_)
    if (GameObject* c = Follow(k)) UpdateHierarchy(c);
}

void World::Keep(std::vector<GameObject*>& list, int GameObject::*place, GameObject* o, bool want) {
  int& at = o->*place;
  if (want && at < 0) {
    at = static_cast<int>(list.size());
    list.push_back(o);
  } else if (!want && at >= 0) {
    GameObject* last = list.back();
    list[at] = last;
    last->*place = at;
    list.pop_back();
    at = -1;
  }
}

void World::Track(GameObject* o) {
  auto& w = W();
  bool live = o->hier_ && !o->removing_;
  Keep(w.bodies, &GameObject::bodySlot_, o, live && o->body());
  Keep(w.colliders, &GameObject::colliderSlot_, o, live && o->collider());
  Keep(w.animated, &GameObject::animatedSlot_, o, live && (o->animator_ || o->spriteAnimation_));
}

}  // namespace sv
