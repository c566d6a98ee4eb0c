/*
 * Brings a boss or the station into the running play scene and reports the boss bullets that
 * follow. Reseeding fixes the next random draw, and Watch steps the game, comparing the active
 * bullets of each frame with those of the frame before.
 */
#include "enemies/boss_fixture.h"

#include "platform/random.h"

namespace svtest {

namespace {
constexpr int kHeld = -1;  // a movement step the sway never takes: the boss stays put
}

Enemy* BossFight::Boss(const std::string& kind, sv::Vec3 at, int stage, bool sway) {
  gm().stage = stage;
  Enemy* e = LaunchEnemy(kind, at);
  if (!e) return nullptr;
  e->health = e->healthAll = 880;
  if (!sway) e->bossMoveStep = kHeld;
  return e;
}

Station& BossFight::StationAt(sv::Vec3 at, int stage) {
  gm().stage = stage;
  sv::GameObject* o = gm().enemyStation.get();
  o->SetPosition(at);
  o->SetActive(true);
  return *o->GetComponent<Station>();
}

void BossFight::NextDrawIs(int lo, int hi, int want) {
  // Tries seeds in turn, then seeds again with the match, since the trial draw used it up. `want`
  // must lie in [lo, hi), or the search does not end.
  for (uint64_t seed = 1;; ++seed) {
    sv::Random::Seed(seed);
    if (sv::Random::Range(lo, hi) == want) {
      sv::Random::Seed(seed);
      return;
    }
  }
}

std::vector<sv::GameObject*> BossFight::ActiveBossBullets() {
  std::vector<sv::GameObject*> out = ActiveMembers("BossBulletA");
  for (sv::GameObject* o : ActiveMembers("BossBulletB")) out.push_back(o);
  return out;
}

void BossFight::ClearBullets() {
  for (sv::GameObject* o : ActiveBossBullets()) o->SetActive(false);
}

std::vector<Volley> BossFight::Watch(float seconds) {
  std::vector<Volley> out;
  std::vector<sv::GameObject*> before = ActiveBossBullets();
  std::set<sv::GameObject*> seen(before.begin(), before.end());
  // Adding 0.5 rounds to the nearest whole frame, so a quotient just under it loses none.
  int frames = static_cast<int>(seconds / kDt + 0.5f);
  for (int f = 1; f <= frames; ++f) {
    Step();
    Volley v{f * kDt, {}};
    std::set<sv::GameObject*> now;
    for (sv::GameObject* o : ActiveBossBullets()) {
      now.insert(o);
      if (!seen.count(o)) v.bullets.push_back(Snap(o));
    }
    // Only the last frame is remembered, so a pooled bullet that went inactive and is fired again
    // counts as new.
    seen = now;
    if (!v.bullets.empty()) out.push_back(std::move(v));
  }
  return out;
}

}  // namespace svtest
