/*
 * Sets up the play scene that the game's tests run in and takes it down again. A boot drops the
 * old harness, builds a new one from the seed and any saved data, sets a different resources root
 * if one is wanted, and only then boots "GameScene". The folder classes build such a root on disk
 * and delete it in their destructors. The helpers below reach the director and pools through
 * GameManager::instance, so they need a finished boot.
 */
#include "game/game_fixture.h"

#include <fstream>
#include <set>

#include <unistd.h>

#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace svtest {

namespace fs = std::filesystem;

ScriptFolder::ScriptFolder(const std::map<std::string, std::string>& scripts) {
  std::string source = STARVEIL_SOURCE_RESOURCES;
  // Tests run in parallel processes: the folder is this process's own.
  static int made = 0;
  // The process id keeps parallel processes apart and the counter keeps folders within one process
  // apart: process 512 makes starveil_scripts_512_1, then starveil_scripts_512_2.
  fs::path dir = fs::temp_directory_path() /
                 ("starveil_scripts_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  fs::remove_all(dir);
  fs::create_directories(dir / "text");
  // Only "text" is a real directory here; the other entries are links, so the scripts written
  // below stay out of the game's own resources.
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "text") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
  for (const auto& [name, text] : scripts) std::ofstream(dir / "text" / (name + ".txt"), std::ios::binary) << text;
  root_ = dir.string();
}

ScriptFolder::~ScriptFolder() {
  std::error_code ec;
  // Deletes the links without following them, so the source resources stay. The error_code
  // overload reports a failed delete instead of throwing out of a destructor.
  fs::remove_all(root_, ec);
}

ResourceCopy::ResourceCopy(const std::map<std::string, std::string>& replaced) {
  static int made = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("starveil_resources_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  fs::remove_all(dir);
  fs::copy(STARVEIL_SOURCE_RESOURCES, dir, fs::copy_options::recursive);
  for (const auto& [path, text] : replaced) std::ofstream(dir / path, std::ios::binary) << text;
  root_ = dir.string();
}

ResourceCopy::~ResourceCopy() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void GameTest::BootFrom(const std::string& resourcesRoot, uint64_t seed) {
  harness_.reset();  // the old world goes first: its reset must not undo the new one's seed and store
  harness_ = std::make_unique<Harness>(seed);
  sv::Resources::SetRoot(resourcesRoot);
  harness_->Boot("GameScene");
  ASSERT_TRUE(GameManager::instance.get());
  ASSERT_TRUE(GlobalData::instance.get());
}

void GameTest::Boot(sv::StoreData store, uint64_t seed, const std::map<std::string, std::string>* scripts) {
  harness_.reset();  // the old world goes first: its reset must not undo the new one's seed and store
  harness_ = std::make_unique<Harness>(seed, std::move(store));
  if (scripts) {
    folder_ = std::make_unique<ScriptFolder>(*scripts);
    sv::Resources::SetRoot(folder_->root());
  }
  harness_->Boot("GameScene");
  ASSERT_TRUE(GameManager::instance.get());
  ASSERT_TRUE(GlobalData::instance.get());
}

// The world goes before the folder its resources came from. Some tests call this between cases, so
// it can run twice in a row; resetting an empty pointer does nothing.
void GameTest::TearDown() {
  harness_.reset();
  folder_.reset();
  sv::Resources::SetRoot(STARVEIL_SOURCE_RESOURCES);
}

std::vector<sv::GameObject*> GameTest::ActiveMembers(const std::string& kind) {
  std::vector<sv::GameObject*> out;
  for (sv::ObjRef r : pools().GetPool(kind))
    if (sv::GameObject* o = r.get(); o && o->activeSelf()) out.push_back(o);
  return out;
}

void GameTest::PassiveShip() {
  ship().isStageFinish = true;
  if (sv::Collider* c = shipObject().collider()) c->enabled = false;
}

int GameTest::ActiveCount(const std::string& kind) { return static_cast<int>(ActiveMembers(kind).size()); }

// Finds the placed ship by difference: it notes which enemies are active, runs one spawn, and
// returns the first active one not in that set.
sv::GameObject* GameTest::SpawnNow(const std::string& letter, int point) {
  const std::vector<std::string> kinds = gm().enemyObjs;
  std::set<sv::GameObject*> before;
  for (const std::string& k : kinds)
    for (sv::GameObject* o : ActiveMembers(k)) before.insert(o);
  GameManager& d = gm();
  d.spawnList = {Spawn{0, letter, point}, Spawn{0, "B", 2}};
  d.spawnIndex = 0;
  d.spawnEnd = false;
  d.SpawnEnemy();
  d.spawnEnd = true;
  for (const std::string& k : kinds)
    for (sv::GameObject* o : ActiveMembers(k))
      if (!before.count(o)) return o;
  return nullptr;
}

Enemy* GameTest::LaunchEnemy(const std::string& kind, sv::Vec3 at) {
  sv::GameObject* o = pools().MakeObj(kind);
  // Null when the pool has no free member or the kind is unknown.
  if (!o) return nullptr;
  o->SetPosition(at);
  Enemy* e = o->GetComponent<Enemy>();
  e->player = gm().player;
  e->manager = &gm();
  e->objectManager = gm().objectManager;
  e->boomEffect = gm().bombEffect;
  return e;
}

}  // namespace svtest
