// One decorative picture chosen at random, placed and scaled at random at each
// activation; by its type it turns on the spot or drifts down and comes back.
#pragma once
#include <vector>

#include "platform/object.h"
#include "platform/sprite.h"

class RandomBackGround : public sv::Behaviour {
 public:
  int type = 0;
  std::vector<sv::SpriteId> sprites;
  sv::SpriteDrawer* drawer = nullptr;
  float speed = 0;
  bool flagGameScene = false;
  // The scale is drawn as always, but not applied: the pictures are drawn at
  // the size they are shown, so their pixels stay the ships' pixels.
  bool keepPixelSize = false;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void GenerateRandomBG();
};
