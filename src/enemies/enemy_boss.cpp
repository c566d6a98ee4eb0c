// The boss's entry. Its attack cycle and sway build on these steps.
#include "enemies/enemy.h"
#include "platform/physics.h"

void Enemy::Stop() {
  if (!gameObject().activeSelf()) return;
  if (gameObject().body()) gameObject().body()->velocity = {0, 0};  // the entry ends here
  Invoke("Think", 0.3f);
}

void Enemy::Think() {}
void Enemy::FireForward() {}
void Enemy::FireShot() {}
void Enemy::FireArc() {}
void Enemy::FireAround() {}
void Enemy::YellowLaserOn() {}
void Enemy::YellowLaserOff() {}
void Enemy::PurpleLaserOn() {}
void Enemy::PurpleLaserOff() {}
void Enemy::BossMove() {}
void Enemy::BossHpCheck() {}
