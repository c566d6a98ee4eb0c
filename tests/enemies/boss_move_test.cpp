// The boss's entry and sway, and its health bar.
#include <cmath>
#include <set>

#include "enemies/boss_fixture.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace svtest {
namespace {

class BossMove : public BossFight {};

// Brought in by the spawner: it comes down at its speed twice over (its own
// entry plus the launch) until 5.5, then only by the launch until Stop at 3 s
// ends it; the sway has begun by then.
TEST_F(BossMove, TheEntryAndTheLaunchAddUpUntilStop) {
  for (const char* letter : {"B", "F", "J"}) {
    sv::GameObject* boss = SpawnNow(letter, 2);
    ASSERT_TRUE(boss) << letter;
    Enemy* e = boss->GetComponent<Enemy>();
    float speed = e->speed, y0 = boss->position().y;
    ASSERT_GT(y0, 5.5f);
    RunSeconds(0.5f);  // physics moves in 0.02 s steps: within one of them
    EXPECT_NEAR(boss->position().y, y0 - 2 * speed * 0.5f, 0.02f * speed) << letter;
    EXPECT_EQ(e->bossMoveStep, 0) << letter;
    while (boss->position().y > 5.5f) Step();
    Step();
    EXPECT_EQ(e->bossMoveStep, 1) << letter;  // swaying, and still sinking
    RunSeconds(3.1f);
    float rest = boss->position().y;
    EXPECT_NEAR(rest, y0 - 3 * speed - (y0 - 5.5f) / 2, 0.05f) << letter;
    EXPECT_EQ(boss->body()->velocity, sv::Vec2(0, 0)) << letter;
    RunSeconds(2);
    EXPECT_NEAR(boss->position().y, rest, 1e-4f) << letter;  // only sideways from now on
    boss->SetActive(false);
    ClearBullets();
    RunSeconds(3);
  }
}

// Turning points drawn in [-2, -0.5] and [0.5, 2], sideways speeds of 1 or 2
// up to stage index 9 and 1 to 5 from 10 on, every leg at its own speed.
TEST_F(BossMove, TheSwayTurnsAtRandomPointsAtRandomSpeeds) {
  struct Case { int stage; std::set<int> speeds; };
  for (const Case& c : {Case{9, {1, 2}}, Case{10, {1, 2, 3, 4, 5}}}) {
    Enemy* e = Boss("Enemy5", {0, 5.4f, 0}, c.stage, true);
    std::set<int> speeds;
    int turns = 0, step = -1;
    float lastX = e->gameObject().position().x;
    for (int f = 0; f < 60 * 90; ++f) {
      Step();
      float x = e->gameObject().position().x;
      if (e->bossMoveStep != step) {
        step = e->bossMoveStep;
        ++turns;
        speeds.insert(e->bossRandomSpeed);
        if (step == 1) {
          EXPECT_GE(e->bossPosMin, -2.f);
          EXPECT_LE(e->bossPosMin, -0.5f);
        } else {
          EXPECT_GE(e->bossPosMax, 0.5f);
          EXPECT_LE(e->bossPosMax, 2.f);
        }
      } else {
        // Moving by its own speed, left on leg 1 and right on leg 2.
        float dir = step == 1 ? -1.f : 1.f;
        EXPECT_NEAR(x - lastX, dir * e->bossRandomSpeed * kDt, 1e-4f) << "frame " << f;
      }
      EXPECT_GE(x, -2.f - 5 * kDt);
      EXPECT_LE(x, 2.f + 5 * kDt);
      lastX = x;
    }
    EXPECT_GT(turns, 20) << c.stage;
    EXPECT_EQ(speeds, c.speeds) << c.stage;
    e->gameObject().SetActive(false);
    for (sv::ObjRef beam : {e->YellowLaser, e->PurpleLaser}) beam.get()->SetActive(false);
    ClearBullets();
    RunSeconds(12);
  }
}

TEST_F(BossMove, TheHealthBarShowsFromTheFirstDamage) {
  Enemy* e = Boss("Enemy6", {0, 3, 0});
  sv::GameObject* bar = e->healthBar.get();
  RunSeconds(1);
  EXPECT_FALSE(bar->activeSelf());
  e->OnHit(220);
  Step();
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_FLOAT_EQ(e->healthBarFill.get()->fillAmount, 660.f / 880.f);
  e->OnHit(440);
  Step();
  EXPECT_FLOAT_EQ(e->healthBarFill.get()->fillAmount, 220.f / 880.f);
}

// Where every boss rests, its bar must be seen: under the HUD's band (which
// covers the top of the field), not behind the lives, bombs and pause button.
TEST_F(BossMove, TheHealthBarShowsBelowTheHudWhereTheBossRests) {
  float hudBottom = 1e9f;
  for (sv::GameObject* o : sv::Engine::AllObjects())
    if (o->name == "HudBand") hudBottom = o->position().y - o->GetComponent<sv::UIRect>()->size.y / 2;
  ASSERT_LT(hudBottom, 1e9f) << "the play scene has no HUD band";
  float canvasPerUnit = sv::kCanvasHeight / (2 * sv::Camera::main()->orthographicSize);
  for (const char* letter : {"B", "C", "D", "E", "F", "G", "H", "I", "J"}) {
    sv::GameObject* boss = SpawnNow(letter, 2);
    ASSERT_TRUE(boss) << letter;
    Enemy* e = boss->GetComponent<Enemy>();
    RunSeconds(3.2f);  // at rest: only sideways from now on
    e->OnHit(1);
    Step();
    sv::GameObject* bar = e->healthBar.get();
    ASSERT_TRUE(bar->activeSelf()) << letter;
    float top = (bar->position().y + bar->GetComponent<sv::UIRect>()->size.y / 2) * canvasPerUnit;
    EXPECT_LT(top, hudBottom) << "boss " << letter << "'s bar is under the HUD";
    boss->SetActive(false);
    for (sv::ObjRef beam : {e->YellowLaser, e->PurpleLaser})
      if (beam.get()) beam.get()->SetActive(false);
    ClearBullets();
    RunSeconds(3);
  }
}

}  // namespace
}  // namespace svtest
