// The boss's four bullet patterns, one volley per call.
#include "enemies/boss_volleys.h"
#include "enemies/enemy.h"
#include "pools/object_manager.h"

void Enemy::FireForward() {
  // Returning here also skips EndVolley, so a boss out of play fires nothing and its chain ends.
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kShipBossVolleys;
  FireForwardVolley(objectManager.get(), gameObject().position(), r);
  EndVolley(*this, "FireForward", r.forwardPause, curPatternCount, maxPatternCount, patternIndex, r);
}

void Enemy::FireShot() {
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kShipBossVolleys;
  sv::Vec3 at = gameObject().position();
  sv::GameObject* ship = player.get();
  // Without a ship the shot goes straight down: a boss at (1, 5) aims at (1, 4). A ship that
  // exists but is inactive is still the target.
  FireShotVolley(objectManager.get(), at, ship ? ship->position().xy() : at.xy() - sv::Vec2{0, 1}, r);
  EndVolley(*this, "FireShot", r.shotPause, curPatternCount, maxPatternCount, patternIndex, r);
}

void Enemy::FireArc() {
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kShipBossVolleys;
  // The arc takes both the volley's number and the pattern's total, where the ring below takes
  // just the number.
  FireArcVolley(objectManager.get(), gameObject().position(), curPatternCount,
                PatternVolleys(maxPatternCount, patternIndex), r);
  EndVolley(*this, "FireArc", r.arcPause, curPatternCount, maxPatternCount, patternIndex, r);
}

void Enemy::FireAround() {
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kShipBossVolleys;
  // Think zeroes curPatternCount before it calls, so the first ring is fired with 0.
  FireAroundVolley(objectManager.get(), gameObject().position(), curPatternCount, r);
  EndVolley(*this, "FireAround", r.ringPause, curPatternCount, maxPatternCount, patternIndex, r);
}
