// Every enemy ship, bosses included. `type` selects what the ship does
// (enemies/enemy_type.h): 0-2 and 4 shoot aimed bullets, 3 is a boss, 5 the
// laser ship, 6 the kamikaze and 7 the bomber. Speed, health on activation
// and the drop table come from the template.
#pragma once
#include <string>
#include <vector>

#include "platform/data.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class GameManager;
class ObjectManager;
namespace sv { class Body; }

class Enemy : public sv::Behaviour {
 public:
  float speed = 0;
  float health = 0;
  float healthAll = 0;
  int enemyScore = 0;
  int type = 0;
  std::vector<sv::SpriteId> sprites;  // [0] normal look, [1] hit flash
  sv::SpriteDrawer* spriteRenderer = nullptr;
  sv::Body* rigid = nullptr;
  float curShotDelay = 0;
  float maxShotDelay = 0;
  sv::ObjRef bulletObjA, bulletObjB;
  sv::ObjRef player;
  sv::TemplateId explosion = sv::kNoTemplate;
  sv::Ref<GameManager> manager;
  sv::ObjRef healthBar;
  sv::Ref<sv::UIImage> healthBarFill;
  std::vector<std::string> itemObjs;
  sv::Ref<ObjectManager> objectManager;
  sv::Ref<sv::Animator> anim;
  int patternIndex = 0;
  int curPatternCount = 0;
  std::vector<int> maxPatternCount;
  bool flagDestroy = false;
  int bossMoveStep = 0;
  sv::ObjRef YellowLaser, PurpleLaser;
  sv::ObjRef boomEffect;
  sv::ObjRef laserAttack;
  float laserYellowDelay = 0;
  bool laserToggle = false;
  bool flagLaserOK = false;
  int bossRandomSpeed = 0;
  float bossPosMin = 0, bossPosMax = 0;

  // Engine handlers.
  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(sv::Collider& other) override;
  const sv::MethodTable* Methods() const override;

  // Small ships, each frame.
  void FireLaser();
  void CheckBombPosition();
  void Fire();
  void Reload();

  // Damage and death.
  void OnHit(int dmg);
  void ReturnSprite();
  void OffBoomEffect();

  // The boss.
  void Stop();
  void Think();
  void FireForward();
  void FireShot();
  void FireArc();
  void FireAround();
  void YellowLaserOn();
  void YellowLaserOff();
  void PurpleLaserOn();
  void PurpleLaserOff();
  void BossMove();
  void BossHpCheck();

 private:
  // What activation puts back: the template's health (every type but the
  // boss) and speed (types 4 to 7).
  float startHealth_ = 0;
  float startSpeed_ = 0;

  // The play scene's stage index (0 for the first stage).
  int Stage() const;
  int DrawSwaySpeed() const;
  void ShootAt(const char* kind, sv::Vec3 from);
  void LeavePlay();
  void DropItem();
};
