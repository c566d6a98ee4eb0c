/*
 * Loads a ship's values, puts its state back on activation, and routes frames and collisions to
 * the methods that do the work. Load has to come before OnEnable, which copies the start values
 * saved there. Bosses and the other types part in OnEnable and Update: a boss sways and attacks
 * through delayed calls, while the others run four steps per frame. Leaving play just deactivates
 * the ship, so it can be activated again.
 */
#include "enemies/enemy.h"

#include "sound/sound_manager.h"
#include "director/game_manager.h"
#include "enemies/enemy_type.h"
#include "projectiles/bullet.h"
#include "platform/physics.h"
#include "pools/object_manager.h"

void Enemy::Load(const sv::Props& p, sv::Loader& l) {
  speed = p.Float("speed", speed);
  // OnEnable copies this back, so a reused ship does not start with what its last life left.
  startSpeed_ = speed;
  health = p.Float("health", health);
  startHealth_ = health;
  enemyScore = p.Int("enemyScore", enemyScore);
  type = p.Int("type", type);
  sprites = p.SpriteList("sprites", sprites);
  maxShotDelay = p.Float("maxShotDelay", maxShotDelay);
  explosion = p.Template("explosion", explosion);
  l.Obj(healthBar, p, "healthBar");
  l.Comp(healthBarFill, p, "healthBarFill");
  maxPatternCount = p.Ints("maxPatternCount", maxPatternCount);
  l.Obj(YellowLaser, p, "YellowLaser");
  l.Obj(PurpleLaser, p, "PurpleLaser");
  l.Obj(laserAttack, p, "laserAttack");
  // Every death drops one pick-up drawn from this list, most often a coin.
  itemObjs = p.Strs("itemObjs");
}

void Enemy::Awake() { spriteRenderer = gameObject().sprite(); }

void Enemy::OnEnable() {
  using namespace EnemyType;
  if (type == Boss) {
    // The spawner sets a boss's health; its entry starts over.
    if (sv::UIImage* fill = healthBarFill.get()) fill->fillAmount = 1;
    if (sv::GameObject* bar = healthBar.get()) bar->SetActive(false);
    bossMoveStep = 0;
    flagLaserOK = false;
    // The entry gets three seconds; Stop then halts the body and queues the first Think 0.3
    // seconds later.
    Invoke("Stop", 3.f);
  } else {
    health = startHealth_;
  }
  if (type == Dart || type == LaserShip || type == Kamikaze || type == Bomber) speed = startSpeed_;
  if (type == LaserShip) {
    laserYellowDelay = 0;
    laserToggle = false;
    if (sv::GameObject* beam = laserAttack.get()) beam->SetActive(false);
  }
  flagDestroy = false;
}

void Enemy::Update() {
  if (type == EnemyType::Boss) {
    BossMove();
    BossHpCheck();
    return;
  }
  FireLaser();
  CheckBombPosition();
  // Fire comes before Reload, so this frame's time counts towards the shot delay from the next
  // frame on.
  Fire();
  Reload();
}

void Enemy::OnTriggerEnter2D(sv::Collider& other) {
  sv::GameObject& o = other.gameObject();
  if (o.CompareTag("BorderBullet")) {
    if (type != EnemyType::Boss) LeavePlay();  // bosses stay on the field
    return;
  }
  if (o.CompareTag("PlayerBullet")) {
    // While the ship is away a boss cannot be hurt; the bullets fly on.
    sv::GameObject* ship = player.get();
    if (type == EnemyType::Boss && !(ship && ship->activeSelf())) return;
    Bullet* b = o.GetComponent<Bullet>();
    PlayCue("shoot");
    // An object without a Bullet still flashes the ship and is used up, but takes off 0 health.
    OnHit(b ? b->dmg : 0);
    o.SetActive(false);
  }
}

void Enemy::LeavePlay() {
  gameObject().SetActive(false);
  gameObject().ResetRotation();
}

const sv::MethodTable* Enemy::Methods() const {
  // Invoke names its target by string, so a method called with a delay must be listed here.
  static const sv::MethodTable t{
      SV_METHOD(Enemy, ReturnSprite),   SV_METHOD(Enemy, OffBoomEffect),
      SV_METHOD(Enemy, Stop),           SV_METHOD(Enemy, Think),
      SV_METHOD(Enemy, FireForward),    SV_METHOD(Enemy, FireShot),
      SV_METHOD(Enemy, FireArc),        SV_METHOD(Enemy, FireAround),
      SV_METHOD(Enemy, YellowLaserOn),  SV_METHOD(Enemy, YellowLaserOff),
      SV_METHOD(Enemy, PurpleLaserOn),  SV_METHOD(Enemy, PurpleLaserOff),
      SV_METHOD(Enemy, BossMove),       SV_METHOD(Enemy, BossHpCheck),
  };
  return &t;
}
