#include "scenes/game_scene.h"

#include "platform/data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

// The scene file lists, under "physics", the tag pairs whose contacts anything
// reacts to; every other pair is never tested. The previous scene's pairs go.
void BuildGameScene() {
  sv::Physics::ClearPairFilter();
  if (!sv::BuildSceneFromFile("scenes/game.json")) sv::Log::Line("GameScene: could not build the scene");
}

}  // namespace

void RegisterGameScene() { sv::SceneManager::Register("GameScene", BuildGameScene); }
