// The player's ship: steering by touch, keys and pads inside the play field,
// automatic fire by power level with up to three drones, contacts with
// enemies, bullets and pick-ups, lives and hit points, and the bomb. Other
// parts of the game read and write these fields directly.
#pragma once
#include <initializer_list>
#include <vector>

#include "platform/data.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class GameManager;
class ObjectManager;

class Player : public sv::Behaviour {
 public:
  int power = 0;
  int maxPower = 0;
  float score = 0;
  int life = 0;
  int boomCount = 0;
  int maxBoomCount = 0;
  int protectCount = 0;
  float curShotDelay = 0;
  float maxShotDelay = 0;
  sv::Ref<GameManager> manager;
  sv::Ref<ObjectManager> objectManager;
  std::vector<sv::ObjRef> followers;
  sv::TemplateId explosion = sv::kNoTemplate;
  sv::ObjRef enemyStation;
  sv::ObjRef boomEffect;
  bool isStageFinish = false;
  sv::Vec3 min;
  sv::Vec3 max;
  sv::Vec2 colSize;
  sv::Vec2 chrSize;
  bool isRespawnTime = false;
  sv::SpriteDrawer* spriteRenderer = nullptr;  // tints the ship while invulnerable
  sv::Vec3 inputPosition;
  sv::Vec3 inputFirstPosition;
  sv::Vec3 moveDir;
  float axisSpeed = 0;  // world units per second with the keys or a stick fully over
  std::vector<sv::SpriteId> sprites;
  sv::SpriteDrawer* spriteDrawer = nullptr;  // swaps the hit-flash picture
  sv::Ref<sv::UIImage> healthBarFill;

  // Engine handlers.
  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(sv::Collider& other) override;
  const sv::MethodTable* Methods() const override;

  // Steering.
  void MoveMobile();
  void MoveByAxis();
  sv::Vec3 GetInputPosition(sv::Vec2 view) const;
  sv::Vec3 CheckPlayerBoundary(float x, float y) const;
  void Unbeatable();

  // Weapons and drones.
  void Fire();
  void Reload();
  void PlayerOneShot();
  void PlayerTwoShot();
  void PlayerThreeShot();
  void AddFollower();
  void RemoveFollower();

  // Contacts, damage and pick-ups.
  void PlayerDestroy();
  void PlayerDamageEffectOn();
  void PlayerDamageEffectOff();
  void OnVibrate();

  // The bomb.
  void BoomButton();
  void OffBoomEffect();

 private:
  void Volley(std::initializer_list<float> offsets);
  void ShipDestroyed();
  void LoseLife();
  void BulletHit(sv::GameObject& bullet);
  void PickUp(sv::GameObject& item);
  void Bonus();
  void Explode();
  void ShowHealth();
};
