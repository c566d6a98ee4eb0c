// Damage, the hit flash, and what a destroyed ship leaves behind.
#include "sound/sound_manager.h"
#include "data/global_data.h"
#include "director/game_manager.h"
#include "enemies/enemy.h"
#include "enemies/enemy_type.h"
#include "platform/random.h"
#include "player/player.h"
#include "pools/object_manager.h"

void Enemy::OnHit(int dmg) {
  if (spriteRenderer && sprites.size() > 1) spriteRenderer->sprite = sprites[1];
  Invoke("ReturnSprite", 0.1f);
  health -= static_cast<float>(dmg);
  // Exactly 0 counts as destroyed. With health 20, a hit of 15 leaves 5 and returns here; a second
  // one leaves -10 and goes on.
  if (health > 0) return;
  bool alreadyDead = flagDestroy;
  flagDestroy = !flagDestroy;
  if (alreadyDead) return;
  if (!gameObject().activeSelf()) return;

  GlobalData* g = GlobalData::instance.get();
  if (g) g->UpdateHitEnemy(1);
  sv::GameObject* ship = player.get();
  // The player's score rises before DispTotalScore is called, so the display can include this
  // kill.
  if (Player* p = ship ? ship->GetComponent<Player>() : nullptr) p->score += enemyScore;
  if (GameManager* m = GameManager::instance.get()) m->DispTotalScore();
  if (g) g->UpdateStageScore(enemyScore);
  DropItem();
  PlayCue("explosion");
  sv::Vec3 at = gameObject().position();
  if (explosion != sv::kNoTemplate) sv::Instantiate(explosion, at);
  LeavePlay();
  if (type == EnemyType::Boss) {
    // The director the spawner handed over, else the play scene's one.
    GameManager* m = manager.get() ? manager.get() : GameManager::instance.get();
    // Comes last, when the score, the drop and the explosion are done and the boss is inactive.
    if (m) m->BossDefeated();
  }
}

void Enemy::DropItem() {
  // The upper bound is exclusive: three entries give k from 0 to 2. An empty list has no valid k,
  // so the check below must stay ahead of itemObjs[k].
  int k = sv::Random::Range(0, static_cast<int>(itemObjs.size()));
  float dx = sv::Random::Range(-0.5f, 0.5f);
  float dy = sv::Random::Range(-0.5f, 0.5f);
  ObjectManager* pools = objectManager.get();
  if (!pools || itemObjs.empty()) return;
  // MakeObj can return null; the drop is then skipped.
  if (sv::GameObject* item = pools->MakeObj(itemObjs[k]))
    item->SetPosition(gameObject().position() + sv::Vec3{dx, dy, 0});
}

void Enemy::ReturnSprite() {
  if (spriteRenderer && !sprites.empty()) spriteRenderer->sprite = sprites[0];
}
