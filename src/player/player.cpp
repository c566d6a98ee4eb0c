#include "player/player.h"

#include "director/game_manager.h"
#include "platform/physics.h"
#include "platform/vibration.h"
#include "pools/object_manager.h"

namespace {
constexpr float kRespawnShield = 3.f;  // seconds of invulnerability after every activation
constexpr sv::Color kSeeThrough{1, 1, 1, 0.5f};
constexpr sv::Color kSolid{1, 1, 1, 1};
}  // namespace

void Player::Load(const sv::Props& p, sv::Loader& l) {
  power = p.Int("power", power);
  maxPower = p.Int("maxPower", maxPower);
  life = p.Int("life", life);
  maxBoomCount = p.Int("maxBoomCount", maxBoomCount);
  maxShotDelay = p.Float("maxShotDelay", maxShotDelay);
  axisSpeed = p.Float("axisSpeed", axisSpeed);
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

// Every activation is a fresh life: full bombs and hit points, no drones, and
// a short window in which nothing can hurt the ship.
void Player::OnEnable() {
  boomCount = 3;
  if (GameManager* m = manager.get()) m->UpdateBoomIcon(3);
  Unbeatable();
  RemoveFollower();
  Invoke("Unbeatable", kRespawnShield);
  protectCount = 20;
  if (sv::UIImage* bar = healthBarFill.get()) bar->fillAmount = 1;
}

void Player::Update() {
  MoveMobile();
  MoveByAxis();
  Fire();
  Reload();
}

// A toggle: the activation's run and the delayed run 3 s later form a pair.
void Player::Unbeatable() {
  isRespawnTime = !isRespawnTime;
  sv::Color tint = isRespawnTime ? kSeeThrough : kSolid;
  if (spriteRenderer) spriteRenderer->color = tint;
  for (sv::ObjRef f : followers)
    if (sv::GameObject* drone = f.get())
      if (sv::SpriteDrawer* d = drone->sprite()) d->color = tint;
}

const sv::MethodTable* Player::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(Player, Unbeatable),    SV_METHOD(Player, PlayerDamageEffectOff),
      SV_METHOD(Player, OffBoomEffect), SV_METHOD(Player, BoomButton),
  };
  return &t;
}
