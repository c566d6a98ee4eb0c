/*
 * Runs the ship's shield: it pulses, shows a countdown and reacts to what enters its trigger. Each
 * activation restarts the countdown from the manager's shield time, and Update then drives the
 * pulse and the label. The label's count does not switch the shield off. Contacts are sorted by
 * tag, and a boss or station kill goes on to the manager's stage end.
 */
#include "effects/shleld_effect.h"

#include "data/global_data.h"
#include "director/boss_state.h"
#include "director/game_manager.h"
#include "director/number_format.h"
#include "enemies/enemy.h"
#include "enemies/enemy_type.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "sound/sound_manager.h"

void ShleldEffect::Load(const sv::Props& p, sv::Loader& l) {
  explosion = p.Template("explosion", explosion);
  l.Comp(manager, p, "manager");
  l.Comp(Second, p, "Second");
  mode = static_cast<Mode>(p.Int("mode", static_cast<int>(mode)));
  pingPong.Load(p);
  l.Comp(drawer, p, "drawer");
}

void ShleldEffect::Awake() {
  if (!drawer) drawer = gameObject().sprite();
  if (drawer) _Update(false);
}

void ShleldEffect::OnEnable() {
  GameManager* m = manager.get();
  float full = m ? m->maxShieldTime : 0;
  // Truncates, so a shield time of 7.5 counts down from 7; without a manager it starts at 0.
  time = static_cast<int>(full);
  oneSecDelay = 0;
  if (sv::UIText* label = Second.get()) label->text = FormatGrouped(full);
}

void ShleldEffect::Update() {
  _Update(true);
  DispSeconds();
}

// The time past each whole second is dropped, so the label runs a little
// slower than the shield's own timer.
void ShleldEffect::DispSeconds() {
  oneSecDelay += sv::Time::deltaTime();
  if (oneSecDelay < 1) return;
  if (time > 0) --time;
  oneSecDelay = 0;
  if (sv::UIText* label = Second.get()) label->text = FormatGrouped(time);
}

void ShleldEffect::OnTriggerEnter2D(sv::Collider& other) {
  sv::GameObject& o = other.gameObject();
  if (o.CompareTag("Enemy")) {
    Enemy* e = o.GetComponent<Enemy>();
    Wreck(o);
    // The kill is wrecked and counted first, then the stage is won; an enemy without an Enemy
    // component is just wrecked.
    if (e && e->type == EnemyType::Boss) WinStage();
  } else if (o.CompareTag("Station")) {
    Wreck(o);
    WinStage();
  } else if (o.CompareTag("EnemyBullet")) {
    PlayCue("shoot");
    // Bullets are switched off without an explosion or a hit count.
    o.SetActive(false);
  }
  // "Laser" and everything else: nothing. Beams pass through the shield.
}

void ShleldEffect::Wreck(sv::GameObject& o) {
  o.SetActive(false);
  if (explosion != sv::kNoTemplate) sv::Instantiate(explosion, o.position());
  PlayCue("explosion");
  if (GlobalData* g = GlobalData::instance.get()) g->UpdateHitEnemy(1);
}

void ShleldEffect::WinStage() {
  GameManager* m = manager.get();
  if (!m) return;
  m->bossStat = BossState::Destroyed;
  // Enters the end chain at its last step, skipping the explosion wait and fly-out that StageEnd
  // would schedule. StageEndDo replaces Destroyed with Cleared at once.
  m->StageEndDo();
}
