// The ship's automatic fire by power level, the red laser's blink, and the
// drones that come with power 4 to 6.
#include <array>

#include "director/game_manager.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "player/player.h"
#include "pools/object_manager.h"

namespace {
constexpr float kRedBlink = 0.4f;     // seconds the red beam stays on, then off
constexpr float kShotImpulse = 10.f;  // straight up; the bullet's mass sets its speed
}  // namespace

void Player::Fire() {
  if (isStageFinish) return;
  GameManager* m = GameManager::instance.get();
  if (m && m->flagLaserBlueTime) return;  // the blue beam replaces the volleys
  if (m && m->flagLaserRedTime) {
    m->laserRedDelay += sv::Time::deltaTime();
    if (m->laserRedDelay > kRedBlink) {
      m->laserRedDelay = 0;
      m->toggleDelay = !m->toggleDelay;
      if (sv::GameObject* beam = m->laserRed.get()) beam->SetActive(m->toggleDelay);
    }
    return;
  }
  if (curShotDelay < maxShotDelay) return;
  curShotDelay = 0;
  switch (power) {
    case 0:
    case 1: PlayerOneShot(); break;
    case 2: PlayerTwoShot(); break;
    case 3:
    case 4:
    case 5:
    case 6: PlayerThreeShot(); break;
    default: break;  // an unknown power fires nothing
  }
}

// The timer runs on while a laser holds the volleys back, so the first volley
// after it comes at once.
void Player::Reload() { curShotDelay += sv::Time::deltaTime(); }

void Player::PlayerOneShot() { Volley({0}); }
void Player::PlayerTwoShot() { Volley({0.1f, -0.1f}); }
void Player::PlayerThreeShot() { Volley({0.3f, 0, -0.3f}); }

// Every bullet is placed before any is launched.
void Player::Volley(std::initializer_list<float> offsets) {
  ObjectManager* pools = objectManager.get();
  if (!pools) return;
  sv::Vec3 at = gameObject().position();
  std::array<sv::GameObject*, 3> shots{};
  size_t count = 0;
  for (float dx : offsets) {
    if (count == shots.size()) break;
    sv::GameObject* b = pools->MakeObj("PlayerBulletA");
    if (!b) continue;  // every bullet is in flight: this one is skipped
    b->SetPosition(at + sv::Vec3{dx, 0, 0});
    shots[count++] = b;
  }
  for (size_t i = 0; i < count; ++i)
    if (sv::Body* body = shots[i]->body()) body->AddImpulse({0, kShotImpulse});
}

void Player::AddFollower() {
  int index = power - 4;  // power 4, 5 and 6 bring drones 0, 1 and 2
  if (index < 0 || index > 2 || index >= static_cast<int>(followers.size())) return;
  sv::GameObject* drone = followers[index].get();
  if (drone && !drone->activeSelf()) drone->SetActive(true);
}

// Drones and power above 3 last one life or one stage.
void Player::RemoveFollower() {
  if (power >= 4) power = 3;
  for (sv::ObjRef f : followers)
    if (sv::GameObject* drone = f.get()) drone->SetActive(false);
}
