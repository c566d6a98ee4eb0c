#include "pools/object_manager.h"

#include <string>

#include "platform/log.h"

void ObjectManager::Load(const sv::Props& p, sv::Loader&) {
  // "templates": {"Enemy0": "Enemy0", ...}: the template copied for each kind.
  sv::Props names = p.Child("templates");
  for (int i = 0; i < kObjectKindCount; ++i) {
    std::string_view kind = kObjectKinds[i].name;
    templates[i] = names.Template(kind, templates[i]);
  }
  parkPosition_ = p.Vec("parkPosition", parkPosition_);
}

void ObjectManager::Awake() { Generate(); }

const ObjectManager::Pool* ObjectManager::PoolAt(int kind) const {
  static_assert(kObjectKindCount == 29);
  const Pool* pools[kObjectKindCount] = {
      &enemy0,        &enemy1,       &enemy2,       &enemy12,       &enemy13,
      &enemy14,       &enemy15,      &enemy3,       &enemy4,        &enemy5,
      &enemy6,        &enemy7,       &enemy8,       &enemy9,        &enemy10,
      &enemy11,       &itemCoin,     &itemBoom,     &itemPower,     &itemBlueLaser,
      &itemRedLaser,  &itemShield,   &enemyBulletA, &enemyBulletB,  &playerBulletA,
      &playerBulletB, &followerBullet, &bossBulletA, &bossBulletB};
  return pools[kind];
}

ObjectManager::Pool* ObjectManager::PoolAt(int kind) {
  return const_cast<Pool*>(static_cast<const ObjectManager*>(this)->PoolAt(kind));
}

void ObjectManager::Generate() {
  for (int k = 0; k < kObjectKindCount; ++k) {
    Pool& pool = *PoolAt(k);
    pool.assign(kObjectKinds[k].size, sv::ObjRef{});
    if (templates[k] == sv::kNoTemplate) {
      sv::Log::Line("ObjectManager: no template for \"" + std::string(kObjectKinds[k].name) +
                    "\", its pool stays empty");
      continue;
    }
    for (auto& slot : pool)
      if (sv::GameObject* o = sv::Instantiate(templates[k], parkPosition_, false)) slot = o->ref();
  }
}

bool ObjectManager::SelectPool(std::string_view type) {
  int kind = FindObjectKind(type);
  if (kind < 0) {
    sv::Log::Line("ObjectManager: unknown object kind \"" + std::string(type) + "\"");
    return false;
  }
  targetPool = PoolAt(kind);
  return true;
}

sv::GameObject* ObjectManager::MakeObj(std::string_view type) {
  if (!SelectPool(type)) return nullptr;
  for (sv::ObjRef ref : *targetPool) {
    sv::GameObject* o = ref.get();
    if (!o || o->activeSelf()) continue;
    // Members come back at rest: the engine stops a body when it is deactivated.
    o->SetActive(true);
    return o;
  }
  return nullptr;
}

const ObjectManager::Pool& ObjectManager::GetPool(std::string_view type) {
  static const Pool kNone;
  if (!SelectPool(type)) return kNone;
  return *targetPool;
}

int ObjectManager::pooledCount() const {
  int n = 0;
  for (int k = 0; k < kObjectKindCount; ++k)
    for (sv::ObjRef ref : *PoolAt(k))
      if (ref.get()) ++n;
  return n;
}
