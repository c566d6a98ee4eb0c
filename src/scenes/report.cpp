/*
 * Gathers a snapshot of the running game into one JSON object. The keys are first filled with
 * empty values, then overwritten from whichever of the global data, director, ship and pools
 * exist, so a reader finds the same top-level keys in any scene.
 */
#include "scenes/report.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "data/global_data.h"
#include "director/game_manager.h"
#include "platform/scene.h"
#include "player/player.h"
#include "pools/object_manager.h"
#include "scenes/state_hash.h"

namespace {

// The name of the panel on screen, if any.
const char* ShownPanel(const GameManager& m) {
  // The order matters: if two panels are showing, the earlier one is named.
  const std::pair<sv::ObjRef, const char*> panels[] = {{m.achieveMenu, "achieveMenu"},
                                                       {m.achieveMenuNoAd, "achieveMenuNoAd"},
                                                       {m.RewardMenu, "RewardMenu"},
                                                       {m.gameOverSet, "gameOverSet"}};
  for (const auto& [ref, name] : panels)
    if (sv::GameObject* o = ref.get(); o && o->activeInHierarchy()) return name;
  // The caller then leaves "panel" null.
  return nullptr;
}

}  // namespace

std::string GameReportJson(long frames, double seconds) {
  nlohmann::json r;
  r["frames"] = frames;
  r["seconds"] = seconds;
  r["scene"] = sv::SceneManager::activeScene();
  // Null means not known, which keeps a missing ship apart from a score or life of 0.
  r["stage"] = nullptr;
  r["score"] = nullptr;
  r["life"] = nullptr;
  r["protectCount"] = nullptr;
  r["isRespawnTime"] = nullptr;
  r["energy"] = nullptr;
  r["power"] = nullptr;
  r["boomCount"] = nullptr;
  r["bossStat"] = nullptr;
  r["spawnIndex"] = nullptr;
  r["spawnEnd"] = nullptr;
  r["flagLaserBlueTime"] = nullptr;
  r["flagLaserRedTime"] = nullptr;
  r["flagShieldTime"] = nullptr;
  r["panel"] = nullptr;
  r["pooled"] = 0;
  r["active"] = nlohmann::json::object();
  // Taken even without a director, as the hash covers that case itself.
  r["stateHash"] = HashHex(GameStateHash());
  if (GlobalData* g = GlobalData::instance.get()) {
    r["allEnemyNum"] = g->allEnemyNum;
    r["hitEnemyNum"] = g->hitEnemyNum;
  } else {
    r["allEnemyNum"] = nullptr;
    r["hitEnemyNum"] = nullptr;
  }
  GameManager* m = GameManager::instance.get();
  // The rest is reached through the director, so outside play those keys keep their empty values.
  if (!m) return r.dump();
  r["stage"] = m->stage;
  r["bossStat"] = m->bossStat;
  r["spawnIndex"] = m->spawnIndex;
  r["spawnEnd"] = m->spawnEnd;
  r["energy"] = m->energy;
  r["flagLaserBlueTime"] = m->flagLaserBlueTime;
  r["flagLaserRedTime"] = m->flagLaserRedTime;
  r["flagShieldTime"] = m->flagShieldTime;
  if (const char* panel = ShownPanel(*m)) r["panel"] = panel;
  if (sv::GameObject* ship = m->player.get())
    if (Player* p = ship->GetComponent<Player>()) {
      r["score"] = p->score;
      r["life"] = p->life;
      r["protectCount"] = p->protectCount;
      r["isRespawnTime"] = p->isRespawnTime;
      r["power"] = p->power;
      r["boomCount"] = p->boomCount;
    }
  if (ObjectManager* pools = m->objectManager.get()) {
    r["pooled"] = pools->pooledCount();
    // The index k links a kind's name to its pool members, so both lists must keep the same order.
    for (size_t k = 0; k < pools->kinds.size(); ++k) {
      int active = 0;
      for (sv::ObjRef ref : pools->members(static_cast<int>(k)))
        if (sv::GameObject* o = ref.get(); o && o->activeSelf()) ++active;
      // Counts objects by their own active flag, whatever their parents' state; a kind with none
      // active still gets a 0.
      r["active"][pools->kinds[k].name] = active;
    }
  }
  return r.dump();
}

int PlayedStage() {
  const GameManager* m = GameManager::instance.get();
  // The stored stage counts from 0, so stage 0 is reported as 1 and 0 stays free to mean no play
  // scene.
  return m && sv::SceneManager::activeScene() == "GameScene" ? m->stage + 1 : 0;
}
