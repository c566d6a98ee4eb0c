// A booted play scene for the game's tests, with handles on its director,
// pools, ship and global data, and a resources folder whose spawn scripts a
// test may replace.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/global_data.h"
#include "director/game_manager.h"
#include "enemies/enemy.h"
#include "platform/store.h"
#include "player/player.h"
#include "pools/object_manager.h"
#include "support/harness.h"

namespace svtest {

constexpr float kDt = 1.0f / 60.0f;

// The game's resources with the text folder swapped for the given scripts
// (name without ".txt" -> content); a script left out is missing.
class ScriptFolder {
 public:
  explicit ScriptFolder(const std::map<std::string, std::string>& scripts);
  ~ScriptFolder();
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// A copy of the game's resources in a folder of this process's own, with some
// files replaced (path inside the resources -> content).
class ResourceCopy {
 public:
  explicit ResourceCopy(const std::map<std::string, std::string>& replaced);
  ~ResourceCopy();
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

class GameTest : public ::testing::Test {
 protected:
  // Boots "GameScene" with the given saved data. `scripts`, when given,
  // replaces the spawn scripts.
  void Boot(sv::StoreData store = {}, uint64_t seed = 7,
            const std::map<std::string, std::string>* scripts = nullptr);
  // Boots "GameScene" from another resources folder; pictures and templates
  // stay those loaded from the game's own.
  void BootFrom(const std::string& resourcesRoot, uint64_t seed = 7);
  void TearDown() override;

  GameManager& gm() const { return *GameManager::instance.get(); }
  GlobalData& global() const { return *GlobalData::instance.get(); }
  ObjectManager& pools() const { return *gm().objectManager.get(); }
  Player& ship() const { return *gm().player.get()->GetComponent<Player>(); }
  sv::GameObject& shipObject() const { return *gm().player.get(); }

  void Step(int frames = 1) { harness_->Step(frames, kDt); }
  void RunSeconds(float s) { harness_->RunSeconds(s, kDt); }

  // The spawn clock of the booted stage no longer releases anything.
  void QuietClock() { gm().spawnEnd = true; }
  // The ship stands aside: it neither steers nor fires, and no contact reaches
  // it. For tests of what enemies, bullets and pick-ups do on their own.
  void PassiveShip();
  // Spawns one entry through the director, as the clock would; returns the
  // pooled ship it placed (null when nothing was placed). The clock stays quiet.
  sv::GameObject* SpawnNow(const std::string& letter, int point);
  // An active member of the kind straight from the pool, for the enemy tests.
  Enemy* LaunchEnemy(const std::string& kind, sv::Vec3 at);

  int ActiveCount(const std::string& kind);
  std::vector<sv::GameObject*> ActiveMembers(const std::string& kind);

 private:
  std::unique_ptr<Harness> harness_;
  std::unique_ptr<ScriptFolder> folder_;
};

}  // namespace svtest
