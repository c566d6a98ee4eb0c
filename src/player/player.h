// The player's ship. Steering, firing, contacts and the bomb build on these
// fields; other parts of the game read and write them directly.
#pragma once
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
  std::vector<sv::SpriteId> sprites;
  sv::SpriteDrawer* spriteDrawer = nullptr;  // swaps the hit-flash picture
  sv::Ref<sv::UIImage> healthBarFill;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
};
