// A busy play field for tests and benchmarks that draw the play scene:
// ships, pick-ups and bullets of every kind over the booted field.
#pragma once
#include "platform/world.h"
#include "pools/object_manager.h"

namespace svtest {

// Six of each kind in rows, each turned `turn` degrees more than the last,
// the six of a kind each `stagger` units further right. How many were placed.
inline int PlaceBusyField(ObjectManager& pools, float turn, float stagger = 0) {
  int placed = 0;
  for (const char* kind : {"Enemy0", "Enemy2", "Enemy12", "ItemCoin", "ItemPower", "EnemyBulletA", "PlayerBulletA",
                           "BossBulletB"})
    for (int i = 0; i < 6; ++i)
      if (sv::GameObject* o = pools.MakeObj(kind)) {
        o->SetPosition({-2.5f + (placed % 6) + stagger * i, 4.5f - 1.2f * (placed / 6 % 8), 0});
        o->SetAngle(placed * turn);
        ++placed;
      }
  return placed;
}

}  // namespace svtest
