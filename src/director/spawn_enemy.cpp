// Turning the next script entry (or a fast spawn) into an enemy on the field.
#include <algorithm>
#include <string_view>

#include "data/global_data.h"
#include "director/boss_state.h"
#include "director/game_manager.h"
#include "sound/sound_manager.h"
#include "effects/camera_control.h"
#include "enemies/center.h"
#include "enemies/enemy.h"
#include "enemies/station.h"
#include "enemies/enemy_type.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "pools/object_manager.h"

// Each call picks a source, the script or a fast spawn, turns its letter into an enemy kind,
// places and launches that enemy, then sets the wait before the next one.
void GameManager::SpawnEnemy() {
  if (spawnIndex >= static_cast<int>(spawnList.size())) {  // nothing left to spawn
    spawnEnd = true;
    return;
  }
  // While a laser runs, darts rush in from the sides without using the script.
  bool fast = (flagLaserRedTime || flagLaserBlueTime) && countFastSpawn >= 1;
  float delay = 0;
  std::string_view letter;
  int at = 0;
  if (fast) {
    // Range leaves out its upper bound, so size() is a valid end here, and lastPoint needs the + 1
    // below to be drawn at all.
    delay = fastSpawn_.delays.empty()
                ? 1.f
                : fastSpawn_.delays[sv::Random::Range(0, static_cast<int>(fastSpawn_.delays.size()))];
    letter = fastSpawn_.letter;
    at = sv::Random::Range(fastSpawn_.firstPoint, fastSpawn_.lastPoint + 1);
    --countFastSpawn;
  } else {
    const Spawn& entry = spawnList[spawnIndex];
    delay = entry.delay;
    letter = entry.type;
    at = entry.point;
  }
  // A letter the table does not know gives index 0, so it still brings an enemy.
  int index = letters_.Index(letter);
  if (GlobalData* g = GlobalData::instance.get()) g->UpdateAllEnemy(1);

  // An index outside the list gives no point, and the enemy or station is then not moved here.
  sv::GameObject* point =
      at >= 0 && at < static_cast<int>(spawnPoints.size()) ? spawnPoints[at].get() : nullptr;
  // Test for the station before the bosses: IsBoss is true for its index too, but it is a scene
  // object and does not come from the pools.
  if (letters_.IsStation(index)) {
    sv::GameObject* station = enemyStation.get();
    sv::GameObject* center = enemyCenter.get();
    if (point && station) station->SetPosition(point->position());
    if (point && center) center->SetPosition(point->position());
    if (station) station->SetActive(true);
    Station* s = station ? station->GetComponent<Station>() : nullptr;
    Center* c = center ? center->GetComponent<Center>() : nullptr;
    if (s && station->body()) station->body()->velocity = {0, -s->speed};
    if (c && center->body()) center->body()->velocity = {0, -c->speed};
    if (s) {
      s->health = stationHealth_.At(stage);
      s->healthAll = s->health;
    }
    BossAlarm();
  } else {
    bool boss = letters_.IsBoss(index);
    if (boss) BossAlarm();
    ObjectManager* pools = objectManager.get();
    const std::string* kind = index < static_cast<int>(enemyObjs.size()) ? &enemyObjs[index] : nullptr;
    sv::GameObject* obj = pools && kind ? pools->MakeObj(*kind) : nullptr;
    if (!obj) return;  // pool exhausted: the same entry comes due again
    if (point) {
      obj->SetPosition(point->position());
      obj->SetAngle(point->angle());
    }
    if (Enemy* e = obj->GetComponent<Enemy>()) {
      e->player = player;
      e->manager = this;
      e->objectManager = objectManager;
      e->boomEffect = bombEffect;
      if (boss) {
        e->health = bossHealth_.At(stage);
        e->healthAll = e->health;
      }
      // The stage's speed must be in place before the launch below, which reads e->speed.
      if (*kind == stageSpeedKind_) e->speed = stageSpeed_.At(stage);
      if (std::find(warningKinds_.begin(), warningKinds_.end(), *kind) != warningKinds_.end())
        PlayCue("warning2");
      sv::Body* body = obj->body();
      // Points 5 and 6 send the enemy right and 7 and 8 send it left, sinking at 1: speed 4 gives
      // {4, -1} or {-4, -1}. This comes before the kamikaze test, so a kamikaze from these points
      // crosses too instead of aiming.
      if (at == 5 || at == 6) {
        obj->Rotate(45);
        if (body) body->velocity = {e->speed, -1};
      } else if (at == 7 || at == 8) {
        obj->Rotate(-45);
        if (body) body->velocity = {-e->speed, -1};
      } else if (e->type == EnemyType::Kamikaze) {
        sv::Log::Line("kamikaze!!!");
        // The aim is taken once, from where the ship is at this moment; with no ship the target is
        // the enemy's own position.
        sv::GameObject* ship = player.get();
        sv::Vec2 target = ship ? ship->position().xy() : obj->position().xy();
        sv::Vec2 dir = (target - obj->position().xy()).Normalized();
        if (body) body->AddImpulse(dir * e->speed);
      } else if (body) {
        body->velocity = {0, -e->speed};
      }
    }
  }

  // A fast spawn leaves the index alone, so the waiting script entry is delayed and not lost.
  if (!fast) ++spawnIndex;
  if (spawnIndex >= static_cast<int>(spawnList.size()))
    spawnEnd = true;
  else
    maxSpawnDelay = fast ? delay : spawnList[spawnIndex].delay;
}

void GameManager::BossAlarm() {
  // Ship bosses and the station both pass through here; StageStart puts bossStat back to None.
  bossStat = BossState::OnField;
  PlayCue("warning");
  ShakeMainCamera(0.1f);
  LaserAttackStop();  // no lasers, and so no fast spawns, during a boss fight
}
