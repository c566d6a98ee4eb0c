// Enemy beams: the sweep of a boss's beams, the steady turn of the station's,
// the pulse they all share, and what the bomb leaves of them.
#include <algorithm>
#include <cmath>

#include "enemies/beam_effect_enemy.h"
#include "enemies/boss_fixture.h"
#include "platform/world.h"

namespace svtest {
namespace {

class EnemyBeams : public BossFight {
 protected:
  // A sweeping beam of a boss held still, switched on.
  sv::GameObject* SweepingBeam() {
    Enemy* e = Boss("Enemy3", {0, 3, 0});
    sv::GameObject* beam = e->YellowLaser.get();
    BeamEffectEnemy* b = beam->GetComponent<BeamEffectEnemy>();
    EXPECT_TRUE(b->flagRotete && !b->flagStation);
    beam->SetActive(true);
    return beam;
  }
};

// From -40 degrees at 30 a second; it turns back on the first frame on which
// 2.5 s have gathered, so a long frame overshoots: the arc is at least 75.
TEST_F(EnemyBeams, TheSweepReversesAfterTwoAndAHalfSeconds) {
  for (float frame : {1 / 60.f, 0.3f, 1 / 3.f}) {
    sv::GameObject* beam = SweepingBeam();
    BeamEffectEnemy* b = beam->GetComponent<BeamEffectEnemy>();
    EXPECT_EQ(beam->localAngle, -40);
    EXPECT_EQ(b->rotateSpeed, 30);
    float t = 0, peak = -40, turnedAt = -1, due = -1;
    while (t < 4.5f) {
      sv::Engine::Frame(frame);
      t += frame;  // the frame times gathered as the beam gathers them
      if (due < 0 && t >= 2.5f) due = t;
      peak = std::max(peak, beam->localAngle);
      if (turnedAt < 0 && b->rotateSpeed < 0) turnedAt = t;
    }
    EXPECT_EQ(turnedAt, due) << frame;  // the first frame at or past 2.5 s
    EXPECT_NEAR(peak, -40 + 30 * turnedAt, 0.05f) << frame;
    EXPECT_GE(peak - -40.f, 75.f) << frame;
    EXPECT_NEAR(beam->localAngle, peak - 30 * (t - turnedAt), 0.05f) << frame;
    beam->SetActive(false);
    beam->parent()->parent()->SetActive(false);
    ClearBullets();
    RunSeconds(4);
  }
}

// Switched off and on in mid-sweep it starts again from -40, going up.
TEST_F(EnemyBeams, EveryActivationSweepsAfresh) {
  sv::GameObject* beam = SweepingBeam();
  BeamEffectEnemy* b = beam->GetComponent<BeamEffectEnemy>();
  RunSeconds(3.4f);  // on its way back
  ASSERT_LT(b->rotateSpeed, 0);
  beam->SetActive(false);
  beam->SetActive(true);
  EXPECT_EQ(beam->localAngle, -40);
  EXPECT_EQ(b->rotateSpeed, 30);
  EXPECT_EQ(b->rotateTime, 0);
  RunSeconds(1);
  EXPECT_NEAR(beam->localAngle, -10, 0.6f);
}

// The station's beams start at 0 and turn steadily at their own speed on top
// of the station's spin; the laser ship's beam never turns. All of them pulse.
TEST_F(EnemyBeams, StationBeamsTurnSteadilyAndTheLaserShipsStandsStill) {
  Station& s = StationAt({0, 2, 0});
  sv::GameObject* beam = s.Laser1.get();
  BeamEffectEnemy* b = beam->GetComponent<BeamEffectEnemy>();
  ASSERT_TRUE(b->flagRotete && b->flagStation);
  beam->localAngle = 25;
  beam->SetActive(true);
  EXPECT_EQ(beam->localAngle, 0);
  float speed = b->rotateSpeed;
  std::vector<float> alphas;
  for (int second = 1; second <= 8; ++second) {
    RunSeconds(1);
    EXPECT_NEAR(beam->localAngle, speed * second, 0.05f);
    EXPECT_NEAR(beam->angle(), (30 + speed) * second, 0.6f);
    alphas.push_back(b->drawer->color.a);
  }
  EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()) - *std::min_element(alphas.begin(), alphas.end()), 0.1f);

  Enemy* ship = LaunchEnemy("Enemy14", {1, 3, 0});
  sv::GameObject* ray = ship->laserAttack.get();
  BeamEffectEnemy* r = ray->GetComponent<BeamEffectEnemy>();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->flagRotete);
  ray->localAngle = 7;
  ray->SetActive(true);
  std::vector<float> seen;
  for (int i = 0; i < 20; ++i) {
    Step(3);
    EXPECT_EQ(ray->localAngle, 7);
    seen.push_back(r->drawer->color.a);
  }
  float lo = *std::min_element(seen.begin(), seen.end()), hi = *std::max_element(seen.begin(), seen.end());
  EXPECT_GE(lo, r->pingPong.min);
  EXPECT_LE(hi, r->pingPong.max);
  EXPECT_GT(hi - lo, 0.1f);
}

}  // namespace
}  // namespace svtest
