// The boss's sway and its health bar, every frame. The sway never touches the
// body: until Stop, the spawner's launch keeps acting as well.
#include "enemies/enemy.h"
#include "platform/random.h"
#include "platform/time.h"

namespace {

constexpr float kSwayFrom = 5.5f;  // the sway starts once the boss is this low
constexpr int kFastFromStage = 10;

enum MoveStep { Entering = 0, GoingLeft = 1, GoingRight = 2 };

}  // namespace

int Enemy::DrawSwaySpeed() const {
  return Stage() < kFastFromStage ? sv::Random::Range(1, 3) : sv::Random::Range(1, 6);
}

void Enemy::BossMove() {
  float dt = sv::Time::deltaTime();
  sv::GameObject& me = gameObject();
  float step = static_cast<float>(bossRandomSpeed) * dt;
  switch (bossMoveStep) {
    case Entering:
      if (me.position().y > kSwayFrom) {
        me.Translate({0, -speed * dt, 0});
        return;
      }
      bossRandomSpeed = DrawSwaySpeed();
      bossPosMin = sv::Random::Range(-2.f, -0.5f);
      me.Translate({-static_cast<float>(bossRandomSpeed) * dt, 0, 0});
      bossMoveStep = GoingLeft;
      return;
    case GoingLeft:
      if (me.position().x >= bossPosMin) {
        me.Translate({-step, 0, 0});
        return;
      }
      bossRandomSpeed = DrawSwaySpeed();
      bossPosMax = sv::Random::Range(0.5f, 2.f);
      me.Translate({static_cast<float>(bossRandomSpeed) * dt, 0, 0});
      bossMoveStep = GoingRight;
      return;
    case GoingRight:
      if (me.position().x < bossPosMax) {
        me.Translate({step, 0, 0});
        return;
      }
      bossRandomSpeed = DrawSwaySpeed();
      bossPosMin = sv::Random::Range(-2.f, -0.5f);
      me.Translate({-static_cast<float>(bossRandomSpeed) * dt, 0, 0});
      bossMoveStep = GoingLeft;
      return;
    default:
      return;
  }
}

void Enemy::BossHpCheck() {
  if (health == healthAll) return;  // an undamaged boss shows no bar
  sv::GameObject* bar = healthBar.get();
  if (bar && !bar->activeSelf()) bar->SetActive(true);
  if (sv::UIImage* fill = healthBarFill.get()) fill->fillAmount = healthAll != 0 ? health / healthAll : 0;
}
