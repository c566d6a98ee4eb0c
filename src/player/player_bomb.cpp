// The bomb: a flash, a shake, 500 damage to every enemy and the station, and
// every enemy bullet in flight gone.
#include <array>
#include <string_view>

#include "director/game_manager.h"
#include "effects/camera_control.h"
#include "enemies/enemy.h"
#include "enemies/station.h"
#include "player/player.h"
#include "pools/object_manager.h"
#include "sound/sound_manager.h"

namespace {

constexpr int kBombDamage = 500;

// Swept in this order, each pool in pool order.
constexpr std::array<std::string_view, 16> kEnemyKinds{
    "Enemy0", "Enemy1", "Enemy2", "Enemy12", "Enemy13", "Enemy14", "Enemy15", "Enemy3",
    "Enemy4", "Enemy5", "Enemy6", "Enemy7",  "Enemy8",  "Enemy9",  "Enemy10", "Enemy11"};
// Only hostile bullets are listed, so shots already fired by the ship and its drones fly on
// through a bomb.
constexpr std::array<std::string_view, 4> kBulletKinds{"EnemyBulletA", "EnemyBulletB", "BossBulletA",
                                                       "BossBulletB"};

// Takes null, as when the handle names no live object, and passes over an inactive station.
void HitStation(sv::GameObject* station) {
  if (!station || !station->activeSelf()) return;
  if (Station* s = station->GetComponent<Station>()) s->OnHit(kBombDamage);
}

}  // namespace

void Player::BoomButton() {
  GameManager* m = manager.get();
  // From 3 bombs, three presses leave 2, 1 and 0; a fourth only redraws the icons and returns
  // before any effect or damage.
  if (boomCount <= 0) {
    boomCount = 0;
    if (m) m->UpdateBoomIcon(0);
    return;
  }
  --boomCount;
  if (m) m->UpdateBoomIcon(boomCount);
  if (sv::GameObject* flash = boomEffect.get()) flash->SetActive(true);
  // Looked up by name, so OffBoomEffect must stay listed in Player::Methods() under this spelling.
  Invoke("OffBoomEffect", 1.f);
  ShakeMainCamera(0.05f);
  PlayCue("explosion");
  ObjectManager* pools = objectManager.get();
  // Pools hold idle members as well, so activeSelf() limits the damage to enemies in play. Without
  // pools the station is still hit.
  if (pools)
    for (std::string_view kind : kEnemyKinds)
      for (sv::ObjRef ref : pools->GetPool(kind))
        if (sv::GameObject* o = ref.get(); o && o->activeSelf())
          if (Enemy* e = o->GetComponent<Enemy>()) e->OnHit(kBombDamage);
  HitStation(enemyStation.get());
  if (pools)
    for (std::string_view kind : kBulletKinds)
      for (sv::ObjRef ref : pools->GetPool(kind))
        if (sv::GameObject* o = ref.get(); o && o->activeSelf()) o->SetActive(false);
}

void Player::OffBoomEffect() {
  if (sv::GameObject* flash = boomEffect.get()) flash->SetActive(false);
}
