// What small enemy ships do each frame: aimed shots, the laser ship's beam
// cycle and the bomber's dive.
#include "director/game_manager.h"
#include "effects/camera_control.h"
#include "enemies/enemy.h"
#include "enemies/enemy_type.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "player/player.h"
#include "pools/object_manager.h"

void Enemy::Fire() {
  if (curShotDelay < maxShotDelay) return;
  curShotDelay = 0;
  using namespace EnemyType;
  if (type == LaserShip || type == Kamikaze || type == Bomber) return;  // these never shoot
  sv::Vec3 at = gameObject().position();
  if (type == TwinGunner) {  // the heavy gunship fires a pair, each aimed on its own
    ShootAt("EnemyBulletB", at + sv::Vec3{0.3f, 0, 0});
    ShootAt("EnemyBulletB", at - sv::Vec3{0.3f, 0, 0});
  } else {
    ShootAt("EnemyBulletA", at);
  }
}

void Enemy::ShootAt(const char* kind, sv::Vec3 from) {
  ObjectManager* pools = objectManager.get();
  sv::GameObject* bullet = pools ? pools->MakeObj(kind) : nullptr;
  if (!bullet) return;  // every bullet of that kind is in play: skip this shot
  bullet->SetPosition(from);
  sv::GameObject* ship = player.get();
  sv::Vec2 target = ship ? ship->position().xy() : from.xy() - sv::Vec2{0, 1};
  if (bullet->body()) bullet->body()->AddImpulse((target - from.xy()).Normalized() * 4.f);
}

void Enemy::Reload() { curShotDelay += sv::Time::deltaTime(); }

void Enemy::FireLaser() {
  if (type != EnemyType::LaserShip) return;
  if (!gameObject().activeSelf() || gameObject().position().y > 4) return;
  laserYellowDelay += sv::Time::deltaTime();
  sv::GameObject* beam = laserAttack.get();
  if (laserToggle && laserYellowDelay > 0.7f) {
    laserYellowDelay = 0;
    laserToggle = false;
    if (beam) beam->SetActive(false);
  } else if (!laserToggle && laserYellowDelay > 1.4f) {
    laserYellowDelay = 0;
    laserToggle = true;
    if (beam) beam->SetActive(true);
  }
}

void Enemy::CheckBombPosition() {
  if (type != EnemyType::Bomber) return;
  if (!gameObject().activeSelf() || gameObject().position().y > -3) return;
  sv::GameObject* flash = boomEffect.get();
  if (flash && flash->activeSelf()) return;  // the last blast is still showing
  if (flash) flash->SetActive(true);
  Invoke("OffBoomEffect", 1.f);
  ShakeMainCamera(0.05f);
  gameObject().SetActive(false);  // blown up: no score, no drop
  // The blast reaches the ship wherever it is.
  sv::GameObject* ship = player.get();
  if (Player* p = ship ? ship->GetComponent<Player>() : nullptr) p->PlayerDestroy();
}

void Enemy::OffBoomEffect() {
  if (sv::GameObject* flash = boomEffect.get()) flash->SetActive(false);
}
