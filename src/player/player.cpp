#include "player/player.h"

#include "director/game_manager.h"
#include "platform/physics.h"
#include "platform/vibration.h"
#include "pools/object_manager.h"

void Player::Load(const sv::Props& p, sv::Loader& l) {
  power = p.Int("power", power);
  maxPower = p.Int("maxPower", maxPower);
  life = p.Int("life", life);
  maxBoomCount = p.Int("maxBoomCount", maxBoomCount);
  maxShotDelay = p.Float("maxShotDelay", maxShotDelay);
  l.Comp(manager, p, "manager");
  l.Comp(objectManager, p, "objectManager");
  l.Objs(followers, p, "followers");
  explosion = p.Template("explosion", explosion);
  l.Obj(enemyStation, p, "enemyStation");
  l.Obj(boomEffect, p, "boomEffect");
  sprites = p.SpriteList("sprites", sprites);
  l.Comp(healthBarFill, p, "healthBarFill");
}

void Player::Awake() {
  spriteRenderer = gameObject().sprite();
  spriteDrawer = gameObject().sprite();
  // The play-field box is fixed; it does not follow the screen's shape.
  min = {-3, -5, 0};
  max = {3, 5, 0};
  if (sv::Collider* c = gameObject().collider()) colSize = c->size;
  chrSize = colSize * 0.5f;
  sv::Vibration::Prepare();
}
