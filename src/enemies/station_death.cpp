// Damage to the station and its destruction, which ends the stage.
#include "data/global_data.h"
#include "director/boss_state.h"
#include "director/game_manager.h"
#include "enemies/enemy_type.h"
#include "enemies/station.h"
#include "platform/random.h"
#include "player/player.h"
#include "pools/object_manager.h"
#include "sound/sound_manager.h"

namespace {
// Only the first entries of the table can drop: power, bomb or blue laser.
constexpr int kDroppable = 3;
}  // namespace

void Station::OnHit(int dmg) {
  StationDamageEffectOn();
  health -= static_cast<float>(dmg);
  if (health > 0) return;
  bool alreadyDead = flagDestroy;
  flagDestroy = !flagDestroy;
  if (alreadyDead) return;
  if (!gameObject().activeSelf()) return;

  GlobalData* g = GlobalData::instance.get();
  if (g) g->UpdateHitEnemy(1);
  // Looked up once, since the score display, bossStat and BossDefeated all use it; without a
  // director the station still scores and explodes.
  GameManager* m = manager.get() ? manager.get() : GameManager::instance.get();
  sv::GameObject* ship = player.get();
  if (Player* p = ship ? ship->GetComponent<Player>() : nullptr) p->score += coin;
  if (m) m->DispTotalScore();
  if (g) g->UpdateStageScore(coin);
  DropItem();
  // Set before BossDefeated is called, so the state already reads Destroyed by then.
  if (m) m->bossStat = BossState::Destroyed;
  PlayCue("explosion");
  if (explosion != sv::kNoTemplate) sv::Instantiate(explosion, gameObject().position());
  gameObject().SetActive(false);
  gameObject().ResetRotation();
  // The type can come from the scene data; a station of another type is destroyed without ending
  // the stage here.
  if (type == EnemyType::Boss && m) m->BossDefeated();
}

void Station::DropItem() {
  // The three draws come before the checks, so they are made whether or not anything drops.
  int k = sv::Random::Range(0, kDroppable);
  float dx = sv::Random::Range(-0.5f, 0.5f);
  float dy = sv::Random::Range(-0.5f, 0.5f);
  ObjectManager* pools = objectManager.get();
  // Covers a table shorter than kDroppable: with two entries, k = 2 drops nothing.
  if (!pools || k >= static_cast<int>(itemObjs.size())) return;
  if (sv::GameObject* item = pools->MakeObj(itemObjs[k]))
    item->SetPosition(gameObject().position() + sv::Vec3{dx, dy, 0});
}
