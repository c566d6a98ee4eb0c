#include "projectiles/bullet.h"

#include "platform/physics.h"

void Bullet::Load(const sv::Props& p, sv::Loader&) {
  dmg = p.Int("dmg", dmg);
  isRotate = p.Bool("isRotate", isRotate);
  if (!isRotate) SkipUpdate();  // most bullets fly straight: their frames would do nothing
}

void Bullet::Update() {
  // A fixed turn per frame, not per second: the spin is only a look.
  if (isRotate) gameObject().Rotate(10);
}

void Bullet::OnTriggerEnter2D(sv::Collider& other) {
  if (other.gameObject().CompareTag("BorderBullet")) gameObject().SetActive(false);
}
