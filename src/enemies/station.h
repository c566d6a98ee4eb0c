// The station boss: one scene object, not pooled, with its core (Center), its
// health bar and its two beams as parts of it. It drifts in, stops, spins and
// runs an attack cycle like a ship boss's, with its own counts and speeds and
// one double-beam pattern. Touching it costs the ship a life; the shield
// destroys it outright; the ship's lasers do not affect it.
#pragma once
#include <string>
#include <vector>

#include "platform/data.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class GameManager;
class ObjectManager;

class Station : public sv::Behaviour {
 public:
  int type = 3;
  float health = 2000;
  float healthAll = 2000;
  float speed = 1;
  int coin = 5000;
  bool flagDestroy = false;
  std::vector<sv::SpriteId> sprites;  // [0] normal look, [1] damage flash
  sv::SpriteDrawer* spriteRenderer = nullptr;
  int patternIndex = 0;
  int curPatternCount = 0;
  std::vector<int> maxPatternCount;
  sv::TemplateId explosion = sv::kNoTemplate;
  sv::Ref<ObjectManager> objectManager;
  sv::Ref<GameManager> manager;
  sv::ObjRef player;
  sv::ObjRef enemyCenter;
  sv::ObjRef healthBar;
  sv::Ref<sv::UIImage> healthBarFill;
  sv::ObjRef Laser1, Laser2;
  bool flagLaserOK = false;
  std::vector<std::string> itemObjs;

  // Engine handlers.
  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(sv::Collider& other) override;
  const sv::MethodTable* Methods() const override;

  // The attack cycle.
  void Stop();
  void Think();
  void FireForward();
  void FireShot();
  void FireArc();
  void FireAround();
  void LaserOn();
  void LaserOff();

  // Damage and death.
  void OnHit(int dmg);
  void StationDamageEffectOn();
  void StationDamageEffectOff();

 private:
  int Stage() const;
  void DropItem();
  std::vector<std::string> dropTable_;  // scene data, copied into itemObjs
};
