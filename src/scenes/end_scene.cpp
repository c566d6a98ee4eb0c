/*
 * Registers a builder for "EndScene" that drops the previous scene's contact pairs, builds from
 * JSON and logs a failure without stopping.
 */
#include "scenes/end_scene.h"

#include "platform/data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

void BuildEndScene() {
  sv::Physics::ClearPairFilter();  // nothing here meets anything
  if (!sv::BuildSceneFromFile("scenes/end.json")) sv::Log::Line("EndScene: could not build the scene");
}

}  // namespace

void RegisterEndScene() { sv::SceneManager::Register("EndScene", BuildEndScene); }
