// The end scene's screen until the full end scene with its menus and advert
// arrives: "GAME OVER", the final score, and a tap to play on from the saved
// stage.
#pragma once
#include "platform/data.h"
#include "platform/object.h"
#include "platform/ui.h"

class GameOverScreen : public sv::Behaviour {
 public:
  sv::Ref<sv::UIText> scoreText;
  sv::ObjRef tapHint;
  float readyTime = 1.5f;  // seconds before a tap counts, so a finger still down from play cannot skip it

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Start() override;
  void Update() override;
  const sv::MethodTable* Methods() const override;

  void GameStart();  // bound to the full-screen button

 private:
  float time_ = 0;
  bool armed_ = false;  // a touch began here once the screen was ready
};
