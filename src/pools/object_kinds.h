// The pooled object kinds: the only names the game uses for pooled objects,
// with the number of members each pool holds.
#pragma once
#include <array>
#include <string_view>

struct ObjectKind {
  std::string_view name;
  int size;
};

constexpr int kObjectKindCount = 29;

inline constexpr std::array<ObjectKind, kObjectKindCount> kObjectKinds{{
    {"Enemy0", 10},         {"Enemy1", 10},         {"Enemy2", 20},
    {"Enemy12", 20},        {"Enemy13", 10},        {"Enemy14", 10},
    {"Enemy15", 10},        {"Enemy3", 2},          {"Enemy4", 2},
    {"Enemy5", 2},          {"Enemy6", 2},          {"Enemy7", 2},
    {"Enemy8", 2},          {"Enemy9", 2},          {"Enemy10", 2},
    {"Enemy11", 2},         {"ItemCoin", 20},       {"ItemBoom", 10},
    {"ItemPower", 10},      {"ItemBlueLaser", 10},  {"ItemRedLaser", 10},
    {"ItemShield", 10},     {"EnemyBulletA", 100},  {"EnemyBulletB", 100},
    {"PlayerBulletA", 200}, {"PlayerBulletB", 200}, {"FollowerBullet", 200},
    {"BossBulletA", 100},   {"BossBulletB", 1000},
}};

// Position of a kind in the table, compared exactly; -1 when unknown.
inline int FindObjectKind(std::string_view name) {
  for (int i = 0; i < kObjectKindCount; ++i)
    if (kObjectKinds[i].name == name) return i;
  return -1;
}
