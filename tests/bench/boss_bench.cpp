// The worst moment of a boss fight: the station in the middle of its rings,
// every "BossBulletB" of the pool in flight, both of its beams on, and the
// ship firing at it. One frame of Engine::Frame(0.02 s) is timed (exactly
// one physics step, the station's turn, its beams' pulse and turn, every
// bullet's contacts). Between frames, untimed, the moment is kept whole:
// bullets that left play are fired again from the station as a ring, the
// beams are put back on if the cycle switched them off, and the station and
// the ship are kept alive. Compare the median with a 1 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "director/game_manager.h"
#include "enemies/station.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/player.h"
#include "pools/object_manager.h"
#include "scenes/boot.h"
#include "support/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRing = 40;         // the station's even ring
constexpr float kRingImpulse = 5;  // the station's ring impulse

struct Moment {
  Station* station = nullptr;
  Player* ship = nullptr;
  const ObjectManager::Pool* bullets = nullptr;
  std::string error;
};

// The play scene at stage 21 with the station brought in by the spawner and
// come to rest, then every ring bullet fired.
Moment SetUpMoment() {
  Moment m;
  svtest::ResetEngine(1);
  svtest::LoadGameData();
  RegisterGame();
  BootGame("GameScene");
  GameManager* gm = GameManager::instance.get();
  if (!gm || sv::SceneManager::activeScene() != "GameScene") {
    m.error = "the play scene did not boot";
    return m;
  }
  gm->stage = 20;
  gm->spawnList = {Spawn{0, "Z", 2}};
  gm->spawnIndex = 0;
  gm->spawnEnd = false;
  gm->SpawnEnemy();
  gm->spawnEnd = true;
  m.station = gm->enemyStation.get() ? gm->enemyStation.get()->GetComponent<Station>() : nullptr;
  m.ship = gm->player.get() ? gm->player.get()->GetComponent<Player>() : nullptr;
  ObjectManager* pools = gm->objectManager.get();
  if (!m.station || !m.ship || !pools) {
    m.error = "no station, ship or pools in the play scene";
    return m;
  }
  m.station->health = m.station->healthAll = 1e9f;
  for (int f = 0; f < 60 * 5; ++f) sv::Engine::Frame(1.0f / 60.0f);  // to rest, the cycle begun
  m.bullets = &pools->GetPool("BossBulletB");
  return m;
}

// Fires every free "BossBulletB" from the station in rings of 40.
void Refill(const Moment& m) {
  sv::Vec3 at = m.station->gameObject().position();
  float speed = 0;
  int i = 0;
  for (sv::ObjRef r : *m.bullets) {
    sv::GameObject* b = r.get();
    if (!b || b->activeSelf()) continue;
    b->SetActive(true);
    b->SetPosition(at);
    b->ResetRotation();
    float a = static_cast<float>(i % kRing) * 6.2831855f / kRing;
    if (sv::Body* body = b->body()) {
      speed = kRingImpulse / body->mass;
      body->velocity = {std::cos(a) * speed, std::sin(a) * speed};
    }
    b->Rotate(360.f * static_cast<float>(i % kRing) / kRing);
    ++i;
  }
}

void KeepTheMoment(const Moment& m) {
  Refill(m);
  for (sv::ObjRef beam : {m.station->Laser1, m.station->Laser2})
    if (sv::GameObject* o = beam.get(); o && !o->activeSelf()) o->SetActive(true);
  m.station->health = m.station->healthAll;
  m.ship->life = std::max(m.ship->life, 3);
}

void BM_StationWorstMoment(benchmark::State& state) {
  Moment m = SetUpMoment();
  if (!m.error.empty()) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  m.station->LaserOn();
  // Spread the bullets over the field first, ring after ring.
  for (int f = 0; f < 200; ++f) {
    KeepTheMoment(m);
    sv::Engine::Frame(sv::Time::kFixedStep);
  }
  long frames = 0, inFlight = 0, contacts = 0;
  for (auto _ : state) {
    KeepTheMoment(m);
    for (sv::ObjRef r : *m.bullets) inFlight += r.get() && r.get()->activeSelf();
    auto t0 = Clock::now();
    sv::Engine::Frame(sv::Time::kFixedStep);
    auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    contacts += sv::Physics::contactCount();
    ++frames;
    if (!m.station->gameObject().activeSelf() || sv::SceneManager::activeScene() != "GameScene") {
      state.SkipWithError("the station or the play scene went away during the benchmark");
      break;
    }
  }
  if (frames) {
    state.counters["boss_bullets_in_flight"] = static_cast<double>(inFlight) / frames;
    state.counters["contacts"] = static_cast<double>(contacts) / frames;
  }
  bool beams = m.station->Laser1.get()->activeSelf() && m.station->Laser2.get()->activeSelf();
  state.counters["beams_on"] = beams ? 1 : 0;
  sv::Engine::Reset();
}
BENCHMARK(BM_StationWorstMoment)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
