#include "enemies/station.h"

#include "director/game_manager.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "pools/object_manager.h"
#include "projectiles/bullet.h"
#include "sound/sound_manager.h"

namespace {
constexpr float kSpin = 30.f;  // degrees per second; the core and the bar turn back as fast
constexpr int kStartCoin = 5000;
constexpr float kStartSpeed = 1;
}  // namespace

void Station::Load(const sv::Props& p, sv::Loader& l) {
  type = p.Int("type", type);
  health = p.Float("health", health);
  healthAll = p.Float("healthAll", health);
  speed = p.Float("speed", speed);
  coin = p.Int("coin", coin);
  sprites = p.SpriteList("sprites", sprites);
  maxPatternCount = p.Ints("maxPatternCount", maxPatternCount);
  explosion = p.Template("explosion", explosion);
  l.Comp(objectManager, p, "objectManager");
  l.Comp(manager, p, "manager");
  l.Obj(player, p, "player");
  l.Obj(enemyCenter, p, "enemyCenter");
  l.Obj(healthBar, p, "healthBar");
  l.Comp(healthBarFill, p, "healthBarFill");
  l.Obj(Laser1, p, "Laser1");
  l.Obj(Laser2, p, "Laser2");
  dropTable_ = p.Strs("itemObjs");
}

void Station::Awake() {
  spriteRenderer = gameObject().sprite();
  itemObjs = dropTable_;
}

void Station::OnEnable() {
  if (sv::UIImage* fill = healthBarFill.get()) fill->fillAmount = 1;
  if (sv::GameObject* bar = healthBar.get()) {
    bar->SetActive(false);
    // Its death reset the station's turn but not the bar's: upright again.
    bar->SetAngle(0);
  }
  flagDestroy = false;
  flagLaserOK = false;
  speed = kStartSpeed;
  coin = kStartCoin;
  Invoke("Stop", 3.f);
}

// The station spins; its health bar turns back as fast, so it keeps its
// orientation on screen (the core does the same on its own, center.cpp).
void Station::Update() {
  float turn = kSpin * sv::Time::deltaTime();
  gameObject().Rotate(turn);
  sv::GameObject* bar = healthBar.get();
  if (bar) bar->Rotate(-turn);
  if (health == healthAll) return;
  if (bar && !bar->activeSelf()) bar->SetActive(true);
  if (sv::UIImage* fill = healthBarFill.get()) fill->fillAmount = healthAll != 0 ? health / healthAll : 0;
}

// Only the ship's bullets hurt it, and only while the ship is in play; the
// outer frame and everything else pass it by.
void Station::OnTriggerEnter2D(sv::Collider& other) {
  sv::GameObject& o = other.gameObject();
  if (!o.CompareTag("PlayerBullet")) return;
  sv::GameObject* ship = player.get();
  if (!ship || !ship->activeSelf()) return;
  PlayCue("shoot");
  Bullet* b = o.GetComponent<Bullet>();
  OnHit(b ? b->dmg : 0);
  o.SetActive(false);
}

void Station::Stop() {
  if (!gameObject().activeSelf()) return;
  if (sv::Body* body = gameObject().body()) body->velocity = {0, 0};
  if (sv::GameObject* core = enemyCenter.get())
    if (sv::Body* body = core->body()) body->velocity = {0, 0};
  Invoke("Think", 2.f);
}

int Station::Stage() const {
  GameManager* m = manager.get() ? manager.get() : GameManager::instance.get();
  return m ? m->stage : 0;
}

void Station::StationDamageEffectOn() {
  if (spriteRenderer && sprites.size() > 1) spriteRenderer->sprite = sprites[1];
  Invoke("StationDamageEffectOff", 0.1f);
}

void Station::StationDamageEffectOff() {
  if (spriteRenderer && !sprites.empty()) spriteRenderer->sprite = sprites[0];
}

const sv::MethodTable* Station::Methods() const {
  static const sv::MethodTable t{
      SV_METHOD(Station, Stop),        SV_METHOD(Station, Think),
      SV_METHOD(Station, FireForward), SV_METHOD(Station, FireShot),
      SV_METHOD(Station, FireArc),     SV_METHOD(Station, FireAround),
      SV_METHOD(Station, LaserOn),     SV_METHOD(Station, LaserOff),
      SV_METHOD(Station, StationDamageEffectOn), SV_METHOD(Station, StationDamageEffectOff),
  };
  return &t;
}
