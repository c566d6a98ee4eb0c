// What touches the ship: pick-ups are collected, enemy bullets wear down the
// hit points of the current life, and enemy ships, the station and enemy
// beams destroy it outright. A destroyed ship costs one life.
#include "data/global_data.h"
#include "director/game_manager.h"
#include "enemies/enemy.h"
#include "platform/physics.h"
#include "platform/vibration.h"
#include "player/player.h"
#include "projectiles/item.h"
#include "sound/sound_manager.h"

namespace {
constexpr int kFullHealth = 20;  // enemy bullets a life can take
constexpr int kBonus = 100;      // what a pick-up that cannot be used is worth
constexpr int kVibrationMs = 100;
}  // namespace

void Player::OnTriggerEnter2D(sv::Collider& other) {
  sv::GameObject& o = other.gameObject();
  GameManager* m = GameManager::instance.get();
  bool shielded = m && m->flagShieldTime;
  if (o.CompareTag("Enemy")) {
    if (isRespawnTime || shielded) return;
    Enemy* e = o.GetComponent<Enemy>();
    if (!e || e->type != 3) {  // a boss is not harmed by ramming it
      o.SetActive(false);
      Explode();
      PlayCue("explosion");
      if (GlobalData* g = GlobalData::instance.get()) g->UpdateHitEnemy(1);
    }
    ShipDestroyed();
  } else if (o.CompareTag("Laser")) {
    if (isRespawnTime) return;  // the shield does not stop a beam
    ShipDestroyed();
  } else if (o.CompareTag("Station")) {
    if (isRespawnTime || shielded) return;
    ShipDestroyed();
  } else if (o.CompareTag("EnemyBullet")) {
    if (isRespawnTime || (m && m->bossStat == 2) || shielded) return;
    BulletHit(o);
  } else if (o.CompareTag("Item")) {
    PickUp(o);  // also while invulnerable and after the stage has ended
  }
}

void Player::ShipDestroyed() {
  OnVibrate();
  protectCount = 0;
  ShowHealth();
  // A second harmful contact of the same physics step costs nothing more.
  if (!gameObject().activeSelf()) return;
  LoseLife();
}

// The life itself: an explosion, the icons, then a respawn or the game over.
void Player::LoseLife() {
  --life;
  Explode();
  PlayCue("explosion");
  GameManager* m = manager.get();
  if (m) m->UpdateLifeIcon(life);
  if (life > 0) {
    if (m) m->RespwanPlayer();
  } else {
    life = 0;
    if (m) {
      if (sv::GameObject* button = m->boomButtonSet.get()) button->SetActive(false);
      m->energy = 0;  // the director's death sequence starts from this
    }
  }
  gameObject().SetActive(false);
}

void Player::BulletHit(sv::GameObject& bullet) {
  bullet.SetActive(false);
  PlayCue("shoot");
  PlayerDamageEffectOn();
  --protectCount;
  ShowHealth();
  OnVibrate();
  if (protectCount != 0 || !gameObject().activeSelf()) return;
  LoseLife();  // the 20th bullet of a life
}

// The bomber's blast: wherever the ship is, unless it is invulnerable. The
// shield does not help.
void Player::PlayerDestroy() {
  if (isRespawnTime) return;
  PlayCue("explosion");
  if (!gameObject().activeSelf()) return;
  Explode();
  OnVibrate();
  protectCount = 0;
  ShowHealth();
  --life;
  GameManager* m = manager.get();
  if (m) {
    m->UpdateLifeIcon(life);
    m->energy = life < 0 ? 0 : static_cast<float>(life);
  }
  if (life > 0) {
    if (m) m->RespwanPlayer();
  } else {
    life = 0;
    if (m)
      if (sv::GameObject* button = m->boomButtonSet.get()) button->SetActive(false);
  }
  gameObject().SetActive(false);
}

void Player::PlayerDamageEffectOn() {
  if (spriteDrawer && sprites.size() > 1) spriteDrawer->sprite = sprites[1];
  OnVibrate();
  Invoke("PlayerDamageEffectOff", 0.1f);
}

void Player::PlayerDamageEffectOff() {
  if (spriteDrawer && !sprites.empty()) spriteDrawer->sprite = sprites[0];
}

void Player::OnVibrate() {
  GlobalData* g = GlobalData::instance.get();
  if (g && g->flagVibrationOn) sv::Vibration::OneShot(kVibrationMs);
}

// A pick-up that cannot be used is never wasted: it becomes 100 points.
void Player::PickUp(sv::GameObject& item) {
  PlayCue("getitem");
  Item* it = item.GetComponent<Item>();
  std::string type = it ? it->type : std::string();
  GameManager* m = GameManager::instance.get();
  bool laserRunning = m && (m->flagLaserBlueTime || m->flagLaserRedTime);
  bool laserAllowed = m && !laserRunning && m->bossStat != 1;
  if (type == "Coin") {
    Bonus();
  } else if (type == "Power") {
    if (power != maxPower) {
      ++power;
      AddFollower();
    } else {
      Bonus();
    }
  } else if (type == "Boom") {
    if (boomCount != maxBoomCount) {
      ++boomCount;
      if (GameManager* gm = manager.get()) gm->UpdateBoomIcon(boomCount);
    } else {
      Bonus();
    }
  } else if (type == "BlueLaser") {
    if (laserAllowed)
      m->InitLaserBlueTime();
    else
      Bonus();
  } else if (type == "RedLaser") {
    if (laserAllowed)
      m->InitLaserRedTime();
    else
      Bonus();
  } else if (type == "Shield") {
    if (m && !m->flagShieldTime)
      m->InitShieldTime();
    else
      Bonus();
  }
  item.SetActive(false);
}

void Player::Bonus() {
  score += kBonus;
  if (GameManager* m = GameManager::instance.get()) m->DispTotalScore();
  if (GlobalData* g = GlobalData::instance.get()) g->UpdateStageScore(kBonus);
}

void Player::Explode() {
  if (explosion != sv::kNoTemplate) sv::Instantiate(explosion, gameObject().position());
}

void Player::ShowHealth() {
  if (sv::UIImage* bar = healthBarFill.get())
    bar->fillAmount = static_cast<float>(protectCount) / kFullHealth;
}
