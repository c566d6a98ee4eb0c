#include "effects/beam_effect.h"

#include "data/global_data.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "pools/object_manager.h"
#include "sound/sound_manager.h"

void BeamEffect::Load(const sv::Props& p, sv::Loader& l) {
  explosion = p.Template("explosion", explosion);
  dropTable_ = p.Strs("itemObjs");
  l.Comp(objectManager, p, "objectManager");
  mode = static_cast<Mode>(p.Int("mode", static_cast<int>(mode)));
  pingPong.Load(p);
  l.Comp(drawer, p, "drawer");
}

void BeamEffect::Awake() {
  itemObjs = dropTable_;  // whatever was there before: the beam's own table
  if (!drawer) drawer = gameObject().sprite();
  if (drawer) _Update(false);
}

void BeamEffect::Update() { _Update(true); }

void BeamEffect::OnTriggerEnter2D(sv::Collider& other) {
  sv::GameObject& enemy = other.gameObject();
  if (!enemy.CompareTag("Enemy") || !enemy.activeSelf()) return;
  // The flash is the beam's, where the beam stands.
  if (explosion != sv::kNoTemplate) sv::Instantiate(explosion, gameObject().position());
  PlayCue("explosion");
  if (GlobalData* g = GlobalData::instance.get()) g->UpdateHitEnemy(1);
  int k = sv::Random::Range(0, static_cast<int>(itemObjs.size()));
  float dx = sv::Random::Range(-0.5f, 0.5f);
  float dy = sv::Random::Range(-0.5f, 0.5f);
  ObjectManager* pools = objectManager.get();
  // An empty item pool drops nothing; the enemy goes all the same.
  if (sv::GameObject* item = pools && !itemObjs.empty() ? pools->MakeObj(itemObjs[k]) : nullptr)
    item->SetPosition(enemy.position() + sv::Vec3{dx, dy, 0});
  enemy.SetActive(false);
}
