// Developer tool: a boss fight staged in the desktop window, for looking at
// the bosses, their volleys and beams, and the station.
//
//   boss_gallery LETTER STAGE PATTERN AT SECONDS OUT.png [--fire]
//
// LETTER is a spawn letter (B..J or Z, or - for a file of small ships), STAGE the stage number shown (1 for
// the first stage), PATTERN one of none, forward, shot, arc, ring, yellow,
// purple, beams (the station's pair), or the ship's bluelaser, redlaser or
// shield, started AT seconds after the boss
// came in, besides its own cycle. The window runs SECONDS of wall time and
// saves its last frame to OUT.png. The ship stands still and holds its fire
// unless --fire. Saved data goes to a file of its own in the temp folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "backends/desktop/desktop.h"
#include "director/game_manager.h"
#include "enemies/enemy.h"
#include "enemies/station.h"
#include "platform/ads.h"
#include "platform/data.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/time.h"
#include "player/player.h"
#include "pools/object_manager.h"
#include "scenes/boot.h"

namespace {

struct Staging {
  std::string letter, pattern;
  int stage = 1;
  float at = 0;
  bool fire = false;
};
Staging g;

// Brings the boss in at once, then starts the asked-for pattern.
class GalleryHook : public sv::Behaviour {
 public:
  void Start() override {
    GameManager& m = *GameManager::instance.get();
    m.spawnIndex = 0;
    if (g.letter == "-") {
      // No boss: small ships in a file down the middle, for the ship's lasers.
      m.spawnList.clear();
      for (int i = 0; i < 40; ++i) m.spawnList.push_back(Spawn{0.35f, i % 3 ? "S" : "M", 2});
    } else {
      m.spawnList = {Spawn{0.2f, g.letter, 2}};
    }
    m.spawnEnd = false;
    m.countFastSpawn = 0;
    if (!g.fire)
      if (Player* p = m.player.get()->GetComponent<Player>()) p->isStageFinish = true;
  }
  void Update() override {
    GameManager& m = *GameManager::instance.get();
    if ((m.bossStat == 0 && g.letter != "-") || done_) return;
    since_ += sv::Time::deltaTime();
    if (since_ < g.at) return;
    done_ = true;
    if (g.pattern == "bluelaser") m.InitLaserBlueTime();
    if (g.pattern == "redlaser") m.InitLaserRedTime();
    if (g.pattern == "shield") m.InitShieldTime();
    if (g.letter == "Z") {
      Station& s = *m.enemyStation.get()->GetComponent<Station>();
      s.curPatternCount = 0;
      if (g.pattern == "forward") { s.patternIndex = 0; s.FireForward(); }
      if (g.pattern == "shot") { s.patternIndex = 1; s.FireShot(); }
      if (g.pattern == "arc") { s.patternIndex = 2; s.FireArc(); }
      if (g.pattern == "ring") { s.patternIndex = 3; s.FireAround(); }
      if (g.pattern == "beams") s.LaserOn();
      return;
    }
    Enemy* e = Boss(m);
    if (!e) return;
    e->curPatternCount = 0;
    if (g.pattern == "forward") { e->patternIndex = 0; e->FireForward(); }
    if (g.pattern == "shot") { e->patternIndex = 1; e->FireShot(); }
    if (g.pattern == "arc") { e->patternIndex = 2; e->FireArc(); }
    if (g.pattern == "ring") { e->patternIndex = 3; e->FireAround(); }
    if (g.pattern == "yellow") e->YellowLaserOn();
    if (g.pattern == "purple") e->PurpleLaserOn();
  }

 private:
  static Enemy* Boss(GameManager& m) {
    ObjectManager* pools = m.objectManager.get();
    for (const std::string& kind : m.enemyObjs)
      for (sv::ObjRef r : pools->GetPool(kind))
        if (sv::GameObject* o = r.get(); o && o->activeSelf())
          if (Enemy* e = o->GetComponent<Enemy>(); e && e->type == 3) return e;
    return nullptr;
  }
  float since_ = 0;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s LETTER STAGE PATTERN AT SECONDS OUT.png [--fire]\n", argv[0]);
    return 2;
  }
  g.letter = argv[1];
  g.stage = std::atoi(argv[2]);
  g.pattern = argv[3];
  g.at = static_cast<float>(std::atof(argv[4]));
  g.fire = argc > 7 && std::string(argv[7]) == "--fire";
  sv::DesktopOptions d;
  d.seconds = std::atof(argv[5]);
  d.screenshot = argv[6];
  sv::Resources::SetRoot(sv::Resources::Locate("", argv[0]));
  std::string store = (std::filesystem::temp_directory_path() / "boss_gallery_store.json").string();
  std::filesystem::remove(store);
  return sv::RunDesktop(d, [&] {
    sv::Sprites::LoadFolder(sv::Resources::root() + "/sprites");
    sv::Templates::LoadFolder(sv::Resources::root() + "/templates");
    sv::Store::SetMedium(sv::MakeFileStore(store));
    sv::Store::SetInt("Stage", g.stage - 1);
    sv::Store::SetFloat("Score", 0);
    sv::Store::SetInt("Power", 3);
    sv::Store::SetInt("Boom", 3);
    sv::Ads::SetProvider(sv::Ads::MakeNeverFillProvider());
    RegisterGame();
    sv::Components::Register<GalleryHook>("GalleryHook");
    sv::Templates::Add("GalleryHook", nlohmann::json{{"name", "GalleryHook"}, {"components", {{"GalleryHook", nlohmann::json::object()}}}});
    BootGame("GameScene");
    sv::Instantiate(sv::Templates::Find("GalleryHook"), {});
  });
}
