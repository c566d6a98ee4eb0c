// Scenes by name, the change from one to the next, and leaving the program.
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/world_internal.h"

namespace sv {

void World::ChangeScene() {
  auto& w = W();
  w.sceneRequested = false;
  std::string name = w.pendingScene;
  auto it = w.scenes.find(name);
  if (it == w.scenes.end()) {
    Log::Line("Scene not found: \"" + name + "\"");
    return;
  }
  // Remove every root that does not survive; their calls and routines go
  // with them. A survivor keeps its own: they go on in the next scene.
  std::vector<GameObject*> roots;
  for (auto& s : w.slots)
    if (s.obj && !s.obj->removing_ && !s.obj->parent() && !s.obj->survivesSceneChange())
      roots.push_back(s.obj.get());
  for (GameObject* r : roots) RemoveNow(r);
  w.removeAtFrameEnd.clear();
  PhysicsReset();
  InputReset();
  w.mainCamera.Reset();
  w.activeScene = name;
  w.running = false;
  w.building = true;
  it->second();
  AwakeBuilt();
  StartPending();
  w.running = true;
}

namespace SceneManager {
void Register(std::string name, Builder build) { W().scenes[std::move(name)] = std::move(build); }
void LoadScene(std::string_view name) {
  W().pendingScene = std::string(name);
  W().sceneRequested = true;
}
const std::string& activeScene() { return W().activeScene; }
}  // namespace SceneManager

namespace Application {
void Quit() { W().quit = true; }
bool quitRequested() { return W().quit; }
}  // namespace Application

}  // namespace sv
