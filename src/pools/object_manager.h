// The object pools of the play scene: every enemy, bullet and pick-up is built
// once when the scene is created and handed out by kind name. A member goes
// back to its pool by being made inactive.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/data.h"
#include "platform/object.h"
#include "pools/object_kinds.h"

class ObjectManager : public sv::Behaviour {
 public:
  using Pool = std::vector<sv::ObjRef>;

  // The template of each kind, in the order of the kind table; none until loaded.
  std::array<sv::TemplateId, kObjectKindCount> templates = [] {
    std::array<sv::TemplateId, kObjectKindCount> none;
    none.fill(sv::kNoTemplate);
    return none;
  }();

  Pool enemy0, enemy1, enemy2, enemy12, enemy13, enemy14, enemy15;
  Pool enemy3, enemy4, enemy5, enemy6, enemy7, enemy8, enemy9, enemy10, enemy11;
  Pool itemCoin, itemBoom, itemPower, itemBlueLaser, itemRedLaser, itemShield;
  Pool enemyBulletA, enemyBulletB, playerBulletA, playerBulletB, followerBullet;
  Pool bossBulletA, bossBulletB;

  Pool* targetPool = nullptr;  // the pool of the most recent request

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;

  void Generate();
  // A free member of the kind, already active; null when every
  // member is in play or the kind is unknown.
  sv::GameObject* MakeObj(std::string_view type);
  // Every member of the kind, in play or not; empty for an unknown kind.
  const Pool& GetPool(std::string_view type);

  // For reports: members of the kind at that table position, and all members
  // built. Neither changes `targetPool`.
  const Pool& members(int kind) const { return *PoolAt(kind); }
  int pooledCount() const;

 private:
  Pool* PoolAt(int kind);
  const Pool* PoolAt(int kind) const;
  bool SelectPool(std::string_view type);
  sv::Vec3 parkPosition_{0, 50, 0};  // where members wait before their first use
};
