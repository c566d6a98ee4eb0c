// The four bullet volleys that the ship bosses and the station share. Both
// fire the same shapes from the same pools; they differ in counts, impulses
// and pauses, which their rules below give.
#pragma once
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

class ObjectManager;

struct VolleyRules {
  int forwardPerSide;      // "BossBulletA" 0.3 apart on each side
  float forwardImpulse, forwardPause;
  int shotCount;           // aimed "BossBulletB"
  float shotImpulse, shotPause;
  int arcCount;            // "BossBulletB" on one line
  float arcImpulse, arcPause;
  int ringEven, ringOdd;   // ring sizes of even and odd volleys
  float ringImpulse, ringPause;
  float thinkAfterPattern;  // from the last volley to the next choice
};

inline constexpr VolleyRules kShipBossVolleys{3, 8, 1.5f, 10, 6, 1.5f, 5, 4, 0.15f, 30, 29, 4, 1.5f, 1};
inline constexpr VolleyRules kStationVolleys{4, 8, 1.0f, 10, 7, 1.5f, 5, 8, 0.15f, 40, 30, 5, 1.5f, 2};

// Each takes what the pools can give: a bullet the pool cannot hand out is
// left out and the rest of the volley flies.
void FireForwardVolley(ObjectManager* pools, sv::Vec3 at, const VolleyRules& r);
void FireShotVolley(ObjectManager* pools, sv::Vec3 at, sv::Vec2 target, const VolleyRules& r);
// `volley` is the number fired before this one in the pattern, `volleys` the
// pattern's count: the stream swings through two and a half sine periods.
void FireArcVolley(ObjectManager* pools, sv::Vec3 at, int volley, int volleys, const VolleyRules& r);
void FireAroundVolley(ObjectManager* pools, sv::Vec3 at, int volley, const VolleyRules& r);

// The sideways lean of an arc volley, sin(volley x 5pi / volleys) in single
// precision; 0 for a pattern of no volleys, which still fires one.
float ArcLean(int volley, int volleys);
// The pattern's volley count from the template's list; a missing entry counts 0.
int PatternVolleys(const std::vector<int>& maxPatternCount, int pattern);

// The end of a volley: one more fired; the same operation again after `pause`
// while the pattern has volleys left, else `Think` after the rules' delay.
void EndVolley(sv::Behaviour& boss, std::string_view operation, float pause, int& curPatternCount,
               const std::vector<int>& maxPatternCount, int patternIndex, const VolleyRules& r);
