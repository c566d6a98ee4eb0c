/*
 * Fires the boss bullet patterns and schedules what follows each volley. The Fire functions take
 * bullets from the pools, place them and push them off with one impulse, with counts and strengths
 * coming from the rules passed in. EndVolley then counts the volley and invokes either the same
 * operation again or "Think".
 */
#include "enemies/boss_volleys.h"

#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "pools/object_manager.h"

namespace {

constexpr float kFivePi = 15.707964f;  // 5 pi in single precision
constexpr float kTwoPi = 6.2831855f;
constexpr float kForwardStep = 0.3f;   // spacing of the forward line

// A bullet from the pool at `at`, or null when the pool is empty.
sv::GameObject* Take(ObjectManager* pools, const char* kind, sv::Vec3 at) {
  sv::GameObject* b = pools ? pools->MakeObj(kind) : nullptr;
  if (b) b->SetPosition(at);
  return b;
}

// Accepts null, so callers can pass on whatever Take returned.
void Push(sv::GameObject* b, sv::Vec2 impulse) {
  if (b && b->body()) b->body()->AddImpulse(impulse);
}

}  // namespace

void FireForwardVolley(ObjectManager* pools, sv::Vec3 at, const VolleyRules& r) {
  sv::Log::Line("Fire Forward");
  // k starts at 1, which leaves the centre free: three per side stand at 0.3, 0.6 and 0.9 left and
  // right.
  for (float side : {1.f, -1.f})
    for (int k = 1; k <= r.forwardPerSide; ++k)
      Push(Take(pools, "BossBulletA", at + sv::Vec3{side * kForwardStep * static_cast<float>(k), 0, 0}),
           {0, -r.forwardImpulse});
}

void FireShotVolley(ObjectManager* pools, sv::Vec3 at, sv::Vec2 target, const VolleyRules& r) {
  for (int i = 0; i < r.shotCount; ++i) {
    sv::GameObject* b = Take(pools, "BossBulletB", at);
    // Drawn for every bullet, also one the pool could not give.
    float dx = sv::Random::Range(-1.f, 1.f);
    // The scatter in y is never negative, so shots go at the target's height or up to 2 above it.
    float dy = sv::Random::Range(0.f, 2.f);
    sv::Vec2 dir = (target - at.xy() + sv::Vec2{dx, dy}).Normalized();
    Push(b, dir * r.shotImpulse);
  }
}

// For volley 1 of 10 the angle is 5pi/10, a quarter turn, so the lean is 1 and the stream points
// 45 degrees off straight down.
float ArcLean(int volley, int volleys) {
  if (volleys == 0) return 0;  // 0 x 5pi / 0 would be no direction at all
  return sv::Sin(static_cast<float>(volley) * kFivePi / static_cast<float>(volleys));
}

void FireArcVolley(ObjectManager* pools, sv::Vec3 at, int volley, int volleys, const VolleyRules& r) {
  sv::Vec2 dir = sv::Vec2{ArcLean(volley, volleys), -1}.Normalized();
  for (int i = 0; i < r.arcCount; ++i) {
    sv::GameObject* b = Take(pools, "BossBulletB", at);
    if (b) b->ResetRotation();
    Push(b, dir * r.arcImpulse);
  }
}

void FireAroundVolley(ObjectManager* pools, sv::Vec3 at, int volley, const VolleyRules& r) {
  // With 30 and 29 bullets the gaps are 12 and about 12.4 degrees, so successive rings don't line
  // up. A size of 0 skips the loop and its divisions by n.
  int n = volley % 2 == 0 ? r.ringEven : r.ringOdd;  // rings interleave
  for (int i = 0; i < n; ++i) {
    sv::GameObject* b = Take(pools, "BossBulletB", at);
    if (!b) continue;
    b->ResetRotation();
    float a = static_cast<float>(i) * kTwoPi / static_cast<float>(n);
    Push(b, sv::Vec2{sv::Cos(a), sv::Sin(a)} * r.ringImpulse);
    // Turns the bullet to match its flight direction: number 3 of 30 flies at 36 degrees and is
    // rotated by 36. The reset above matters because Rotate adds to the current angle.
    b->Rotate(360.f * static_cast<float>(i) / static_cast<float>(n));
  }
}

int PatternVolleys(const std::vector<int>& maxPatternCount, int pattern) {
  return pattern >= 0 && pattern < static_cast<int>(maxPatternCount.size()) ? maxPatternCount[pattern] : 0;
}

void EndVolley(sv::Behaviour& boss, std::string_view operation, float pause, int& curPatternCount,
               const std::vector<int>& maxPatternCount, int patternIndex, const VolleyRules& r) {
  // Counted before the comparison, so a pattern of 3 repeats after counts 1 and 2 and thinks after
  // 3. A count of 0 still gets the one volley already fired. The counter is not reset here.
  ++curPatternCount;
  if (curPatternCount < PatternVolleys(maxPatternCount, patternIndex))
    boss.Invoke(operation, pause);
  else
    boss.Invoke("Think", r.thinkAfterPattern);
}
