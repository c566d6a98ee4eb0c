// The engine loop, driven by a backend (or a test) one frame at a time.
//
// A frame: input -> physics steps (fixed 0.02 s of scaled time) with contacts
// -> frame handlers -> delayed calls and routine waits that came due -> a
// requested scene change -> the backend draws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/math.h"
#include "platform/sprite.h"

namespace sv {

class GameObject;

namespace Engine {
// A fresh world, for tests and benchmarks: every object, delayed call,
// routine and scene is forgotten, the clock starts again at time scale 1, the
// physics pair filter and input (touches, keys, pads) are cleared, and the services go back to
// their start: an empty memory store (a reset world never writes where the
// earlier one saved), the default advert provider with no pending events, an
// empty log buffer, the random generator seeded with kResetSeed, and the
// recording audio device with nothing recorded.
// Kept: the program's data, loaded once a run and never changed by a world:
// component kinds, templates, pictures, clip names and tags. Scenes are not
// kept: a builder may hold on to the world it was made for.
// Left as the host set them: where the log goes, the screen's size and the
// vibration handler (what a backend or the command line chose); the count of
// vibrations runs for the whole program.
void Reset();
constexpr uint64_t kResetSeed = 1;
// Loads the named first scene now (builds it and runs its start handlers).
void Boot(const std::string& firstScene);
void Frame(float unscaledDt);
// Objects that exist right now (live slots), for reports and benchmarks.
size_t objectCount();
std::vector<GameObject*> AllObjects();
bool sceneRunning();

// For hashing a game's state: the clock, and what is due to happen (delayed
// calls, routine waits and delayed removals) in the order it will.
struct Clock {
  double time = 0;  // scaled seconds
  float accumulator = 0, timeScale = 1;
  int frame = 0;
};
Clock clock();
struct DueItem {
  double at;
  int kind;  // a delayed call, a routine's wait, a removal
  const GameObject* object;  // null once gone
};
std::vector<DueItem> Schedule();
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
