/*
 * Registers a builder under the name "Title"; when run, it clears the physics pair filter, then
 * builds the scene from JSON, logging a failure.
 */
#include "scenes/title_scene.h"

#include "platform/data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

void BuildTitleScene() {
  sv::Physics::ClearPairFilter();  // nothing here meets anything
  if (!sv::BuildSceneFromFile("scenes/title.json")) sv::Log::Line("Title: could not build the scene");
}

}  // namespace

void RegisterTitleScene() { sv::SceneManager::Register("Title", BuildTitleScene); }
