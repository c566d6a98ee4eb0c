// Test harness: a fresh engine with the game's resources, a seeded generator
// and a memory store, stepped at a fixed frame time.
#pragma once
#include <cstdint>
#include <string>

#include "platform/store.h"

namespace svtest {

// A fresh engine only (no game): for tests of the engine itself.
void ResetEngine(uint64_t seed = 1);
// Points resources at the source tree and loads pictures and templates (once a run).
void LoadGameData();

class Harness {
 public:
  explicit Harness(uint64_t seed = 1, sv::StoreData store = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  // Registers the game and boots the scene (GlobalData first).
  void Boot(const std::string& scene = "GameScene");
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
};

}  // namespace svtest
