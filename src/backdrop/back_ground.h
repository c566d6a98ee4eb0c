// An endless strip of pictures scrolling down; the one that has left the view
// at the bottom goes back on top.
#pragma once
#include <vector>

#include "platform/object.h"

class BackGround : public sv::Behaviour {
 public:
  float speed = 0;
  int startIndex = 0;
  int endIndex = 0;
  std::vector<sv::ObjRef> sprites;
  float viewHeight = 0;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Start() override;
  void Update() override;
};
