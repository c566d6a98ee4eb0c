/*
 * Scrolls its object down each frame and, once the sprite at endIndex sinks more than one view
 * height below zero, moves that sprite to one view height above the sprite at startIndex.
 */
#include "backdrop/back_ground.h"

#include "platform/camera.h"
#include "platform/data.h"
#include "platform/time.h"

void BackGround::Load(const sv::Props& p, sv::Loader& l) {
  speed = p.Float("speed", speed);
  startIndex = p.Int("startIndex", startIndex);
  endIndex = p.Int("endIndex", endIndex);
  l.Objs(sprites, p, "sprites");
}

void BackGround::Start() {
  sv::Camera* cam = sv::Camera::main();
  viewHeight = 2 * (cam ? cam->orthographicSize : 6.0f);
}

void BackGround::Update() {
  sv::GameObject& o = gameObject();
  o.localPosition.y -= speed * sv::Time::deltaTime();
  int n = static_cast<int>(sprites.size());
  if (n == 0 || endIndex < 0 || endIndex >= n || startIndex < 0 || startIndex >= n) return;
  sv::GameObject* low = sprites[endIndex].get();
  sv::GameObject* top = sprites[startIndex].get();
  if (!low || !top) return;
  if (low->position().y < -viewHeight) {
    // The lowest picture goes on top; the one above it becomes the lowest.
    low->localPosition = top->localPosition + sv::Vec3{0, viewHeight, 0};
    // With three sprites the pair (startIndex, endIndex) goes from (2, 0) to (0, 1), then (1, 2),
    // then back to (2, 0).
    int s = startIndex;
    startIndex = endIndex;
    endIndex = s == 0 ? n - 1 : s - 1;
  }
}
