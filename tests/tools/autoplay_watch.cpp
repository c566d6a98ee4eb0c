// Developer tool: watches the automatic player play and says, for every life
// it loses, what it saw around the ship in its last moments, so its table and
// tuning can be improved. (The player itself never reads the game; this tool
// does, to know when a life was lost.)
//
//   autoplay_watch [--seed S] [--seconds N] [--stage K] [--power P] [--resources DIR]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "autoplay/autoplayer.h"
#include "director/game_manager.h"
#include "platform/ads.h"
#include "platform/ads_config.h"
#include "platform/ads_simulated.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/world.h"
#include "player/player.h"
#include "scenes/boot.h"

namespace {

const char* KindName(sv::autoplay::Kind k) {
  using K = sv::autoplay::Kind;
  switch (k) {
    case K::Enemy: return "enemy";
    case K::Boss: return "boss";
    case K::Bullet: return "bullet";
    case K::Beam: return "beam";
    case K::Pickup: return "pickup";
    default: return "other";
  }
}

// One frame as the automatic player met it: what it saw, what it chose and how its finger stood.
// The time is game time in seconds, taken from the frame number.
struct Look {
  double time;
  sv::autoplay::Sight sight;
  sv::autoplay::SteerChoice choice;
  bool fingerDown, tapping, bombButton;
};

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  double seconds = 600;
  int stage = 0, power = 1;
  std::string resources = STARVEIL_SOURCE_RESOURCES;
  // Options are read as name and value pairs, so a last name with no value is ignored and an
  // unknown name is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (a == "--stage") stage = std::atoi(argv[i + 1]);
    else if (a == "--power") power = std::atoi(argv[i + 1]);
    else if (a == "--resources") resources = argv[i + 1];
  }
  sv::Log::SetSink(sv::Log::Sink::None);
  sv::Resources::SetRoot(resources);
  sv::Random::Seed(seed);
  sv::Sprites::LoadFolder(resources + "/sprites");
  sv::Templates::LoadFolder(resources + "/templates");
  // The run starts from a save held in memory. Stage counts from zero here, while the report
  // prints it plus one, so --stage 2 is reported as stage 3.
  sv::StoreData saved;
  saved.ints["Stage"] = stage;
  saved.ints["Power"] = power;
  saved.ints["Boom"] = 3;
  sv::Store::SetMedium(sv::MakeMemoryStore(saved));
  sv::Ads::SetProvider(sv::Ads::MakeSimulatedProvider(sv::Ads::config().simulated));
  RegisterGame();
  BootGame("GameScene");

  sv::autoplay::InputSink sink;
  std::string error;
  auto player = sv::autoplay::MakeAutoplayer(sink, error);
  if (!player) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Used only by the report below, where a seen thing's rule number is the index of its entry in
  // pictures, which gives its name.
  auto config = *sv::autoplay::LoadAutoplayConfig(resources + "/autoplay.json", error);
  constexpr float kFrame = 1.0f / 60.0f;
  std::deque<Look> recent;
  // -1 means there is no earlier value to compare with, so the first frame can't count as a loss
  // or a hit.
  int lastLife = -1, lastStage = -1, deaths = 0, lastProtect = -1, hits = 0, allHits = 0;
  // Game time, not wall time: 600 seconds are 36000 frames, however fast they run.
  long frames = static_cast<long>(seconds * 60);
  for (long f = 0; f < frames && !sv::Application::quitRequested(); ++f) {
    // The player acts before the engine steps, so the newest Look holds what it saw and chose
    // going into the frame that cost the life. The first call gets 0 because no frame has run yet.
    player->Frame(f == 0 ? 0 : kFrame);
    bool button = false;
    for (const auto& u : player->sight().ui) button = button || u.label == "button_bomb";
    recent.push_back({f / 60.0, player->sight(), player->lastChoice(), player->finger().down(),
                      player->finger().tapping(), button});
    // Keeps the last 180 frames, which is three seconds.
    if (recent.size() > 180) recent.pop_front();
    sv::Engine::Frame(kFrame);
    GameManager* m = GameManager::instance.get();
    Player* p = m && m->player.get() ? m->player.get()->GetComponent<Player>() : nullptr;
    // Only a fall that leaves some protection counts: 3 to 1 adds two hits, 1 to 0 adds none. A
    // rise is ignored.
    if (p && lastProtect > p->protectCount && p->protectCount > 0) hits += lastProtect - p->protectCount;
    lastProtect = p ? p->protectCount : -1;
    // Also true on the first frame with a manager. The hits printed belong to the stage just left,
    // so they move to the total before the count restarts.
    if (m && m->stage != lastStage) {
      std::printf("%7.1f s  stage %d starts (life %d); %d bullet hits on the last stage\n", f / 60.0, m->stage + 1,
                  p ? p->life : -1, hits);
      allHits += hits;
      hits = 0;
      lastStage = m->stage;
    }
    // Forgetting the life count while there is no ship keeps the next ship from being compared
    // with the last one.
    if (!p) {
      lastLife = -1;
      continue;
    }
    if (lastLife >= 0 && p->life < lastLife) {
      ++deaths;
      std::printf("%7.1f s  LIFE LOST on stage %d (%d left), power %d%s%s%s\n", f / 60.0, m->stage + 1, p->life,
                  p->power, m->flagLaserBlueTime ? ", blue laser" : "", m->flagLaserRedTime ? ", red laser" : "",
                  m->flagShieldTime ? ", shield" : "");
      for (size_t i = 0; i < recent.size(); ++i) {
        const Look& l = recent[i];
        // With 180 looks kept, indexes 168 to 179 all print, and before them only 0, 10, 20 and so
        // on up to 160.
        if (i + 12 < recent.size() && i % 10 != 0) continue;  // the last moments in full, before them now and then
        if (!l.sight.shipSeen) continue;
        sv::Vec2 s = l.sight.ship.pos;
        std::printf("   t %.2f ship (%.2f, %.2f) a%.2f -> (%.2f, %.2f) danger %.1f aim %d%s%s%s%s\n", l.time, s.x, s.y,
                    l.sight.ship.alpha, l.choice.target.x, l.choice.target.y, l.choice.danger, l.choice.aimId,
                    l.choice.bomb ? " BOMB" : "", l.fingerDown ? "" : " (thumb up)", l.tapping ? " tapping" : "",
                    l.bombButton ? "" : " (no bomb button)");
        for (const auto& t : l.sight.things) {
          float d = std::hypot(t.pos.x - s.x, t.pos.y - s.y);
          // Distance runs between centres, which says little about something large, so beams and
          // bosses are listed however far away they are.
          if (d < 1.6f || t.kind == sv::autoplay::Kind::Beam || t.kind == sv::autoplay::Kind::Boss)
            std::printf("      %-6s %-14s at (%.2f, %.2f) half (%.2f, %.2f) angle %.0f dist %.2f\n", KindName(t.kind),
                        config.pictures[static_cast<size_t>(t.rule)].names.front().c_str(), t.pos.x, t.pos.y, t.half.x,
                        t.half.y, t.angle, d);
        }
      }
    }
    lastLife = p->life;
  }
  // The stage still being played hasn't been added to allHits yet, hence the sum.
  std::printf("lives lost: %d, bullet hits %d\n", deaths, allHits + hits);
  return 0;
}
