/*
 * Awake fetches the body so that OnEnable can restart the same fall at each activation; touching
 * the border deactivates the item.
 */
#include "projectiles/item.h"

#include "platform/physics.h"

void Item::Load(const sv::Props& p, sv::Loader&) { type = p.Str("type", type); }

void Item::Awake() { rigid = gameObject().body(); }

void Item::OnEnable() {
  if (rigid) rigid->velocity = {0, -1.5f};  // set, not added: every drop falls alike
}

void Item::OnTriggerEnter2D(sv::Collider& other) {
  if (other.gameObject().CompareTag("BorderBullet")) gameObject().SetActive(false);
}
