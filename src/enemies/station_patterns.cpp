// The station's attack cycle: the four bullet patterns of the ship bosses with
// the station's own counts and speeds, and its double beam.
#include "enemies/boss_volleys.h"
#include "enemies/station.h"
#include "platform/random.h"
#include "pools/object_manager.h"

namespace {

constexpr int kBeamFromStage = 10;
constexpr float kBeamTime = 10.f;
constexpr float kThinkAfterBeam = 2.f;

// Think draws these values as numbers, so they must run from 0 to 4 with Beams last: the shorter
// draw leaves out just the highest.
enum Pattern { Forward = 0, Shot = 1, Arc = 2, Around = 3, Beams = 4 };

void SetActive(sv::ObjRef ref, bool on) {
  // A beam whose reference is null is skipped, and the cycle goes on without it.
  if (sv::GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

void Station::Think() {
  if (!gameObject().activeSelf()) return;
  if (Stage() < kBeamFromStage) {
    patternIndex = sv::Random::Range(0, 4);
  } else if (flagLaserOK) {
    // The upper bound is exclusive: 5 allows 0 to 4 and so lets the beams in, while 4 stops at
    // Around.
    patternIndex = sv::Random::Range(0, 5);
  } else {
    patternIndex = sv::Random::Range(0, 4);  // never the beams first
    // Holds until OnEnable clears it, so just the first pick from that stage on is barred from the
    // beams.
    flagLaserOK = true;
  }
  // Must be zeroed before the switch, which fires the first volley at once and passes the count
  // on.
  curPatternCount = 0;
  switch (patternIndex) {
    case Forward: FireForward(); break;
    case Shot: FireShot(); break;
    case Arc: FireArc(); break;
    case Around: FireAround(); break;
    case Beams: LaserOn(); break;
    default: break;
  }
}

void Station::FireForward() {
  // Skips EndVolley as well, so the pattern stops once the station is out of play.
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kStationVolleys;
  FireForwardVolley(objectManager.get(), gameObject().position(), r);
  EndVolley(*this, "FireForward", r.forwardPause, curPatternCount, maxPatternCount, patternIndex, r);
}

void Station::FireShot() {
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kStationVolleys;
  sv::Vec3 at = gameObject().position();
  sv::GameObject* ship = player.get();
  // Without a ship the target is one unit straight below: from (0, 3) that is (0, 2).
  FireShotVolley(objectManager.get(), at, ship ? ship->position().xy() : at.xy() - sv::Vec2{0, 1}, r);
  EndVolley(*this, "FireShot", r.shotPause, curPatternCount, maxPatternCount, patternIndex, r);
}

void Station::FireArc() {
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kStationVolleys;
  FireArcVolley(objectManager.get(), gameObject().position(), curPatternCount,
                PatternVolleys(maxPatternCount, patternIndex), r);
  EndVolley(*this, "FireArc", r.arcPause, curPatternCount, maxPatternCount, patternIndex, r);
}

void Station::FireAround() {
  if (!gameObject().activeSelf()) return;
  const VolleyRules& r = kStationVolleys;
  FireAroundVolley(objectManager.get(), gameObject().position(), curPatternCount, r);
  EndVolley(*this, "FireAround", r.ringPause, curPatternCount, maxPatternCount, patternIndex, r);
}

void Station::LaserOn() {
  if (!gameObject().activeSelf()) return;
  SetActive(Laser1, true);
  SetActive(Laser2, true);
  // From beams on to the next pick takes 12 seconds: 10 lit, then the 2 that LaserOff waits.
  Invoke("LaserOff", kBeamTime);
}

// Switches the beams off even after the station's death; the Think it
// schedules then does nothing.
void Station::LaserOff() {
  SetActive(Laser1, false);
  SetActive(Laser2, false);
  Invoke("Think", kThinkAfterBeam);
}
