// The engine loop, driven by a backend (or a test) one frame at a time.
//
// A frame: input -> physics steps (fixed 0.02 s of scaled time) with contacts
// -> frame handlers -> delayed calls and routine waits that came due -> a
// requested scene change -> the backend draws.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "platform/math.h"
#include "platform/sprite.h"

namespace sv {

class GameObject;

namespace Engine {
// Forgets every object, call, routine, scene and setting: a fresh world.
void Reset();
// Loads the named first scene now (builds it and runs its start handlers).
void Boot(const std::string& firstScene);
void Frame(float unscaledDt);
// Objects that exist right now (live slots), for reports and benchmarks.
size_t objectCount();
std::vector<GameObject*> AllObjects();
bool sceneRunning();
}  // namespace Engine

// What the renderer draws this frame, gathered from the live objects.
struct DrawSprite {
  SpriteId sprite;
  Vec3 position;
  float angle;
  Vec2 scale;
  Color color;
  int layer, order;
};
struct DrawUI {
  enum Kind { Image, Text } kind;
  SpriteId sprite;      // images
  const std::string* text;  // texts
  Vec2 center, size;    // canvas units, or world units when world
  Color color;
  float fill;           // images: 0..1 from the left
  float fontSize;
  int align;            // texts: 0 left, 1 centre, 2 right
  bool world;
  int layer;
};
struct DrawList {
  std::vector<DrawSprite> sprites;  // sorted by layer, order
  std::vector<DrawUI> ui;           // in tree order, world-space first
  Vec3 cameraPos;
  float orthoSize = 6;
};
const DrawList& CollectDrawList();

}  // namespace sv
