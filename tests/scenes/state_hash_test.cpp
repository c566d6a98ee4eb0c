// The state hash of the report: the same seed gives the same game and hash,
// and the smallest change to what it covers gives another.
#include <bit>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/global_data.h"
#include "enemies/enemy.h"
#include "game/game_fixture.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "scenes/report.h"
#include "scenes/state_hash.h"

namespace svtest {
namespace {

class StateHash : public GameTest {
 protected:
  // Boots a new game for each hash, so the result depends on the seed and the time played and not
  // on what ran earlier in the same test.
  uint64_t PlayedHash(uint64_t seed, float seconds) {
    Boot({}, seed);
    RunSeconds(seconds);
    return GameStateHash();
  }
  // An active pooled ship with a body, after some play.
  sv::GameObject* SomeShip() {
    // Goes through the kinds in the order of the manager's own list and takes the first active
    // member, so the same seed and time pick the same ship. The result is null if no enemy is out,
    // which the callers assert against.
    for (const std::string& kind : gm().enemyObjs)
      if (auto ships = ActiveMembers(kind); !ships.empty()) return ships.front();
    return nullptr;
  }
};

TEST_F(StateHash, TheSameSeedGivesTheSameHashAndAnotherSeedAnother) {
  // 12 and 12.5 seconds of one seed must differ as well: the hash tells moments of a game apart,
  // not just games.
  uint64_t first = PlayedHash(21, 12);
  uint64_t again = PlayedHash(21, 12);
  EXPECT_EQ(first, again);
  EXPECT_NE(PlayedHash(22, 12), first);
  EXPECT_NE(PlayedHash(21, 12.5f), first);
}

TEST_F(StateHash, OneBitOfOnePositionOrVelocityChangesIt) {
  Boot({}, 5);
  RunSeconds(10);
  sv::GameObject* ship = SomeShip();
  ASSERT_TRUE(ship);
  ASSERT_TRUE(ship->body());
  // The reference value for the whole test. No frame is stepped after it, so any difference comes
  // from the edits below.
  const uint64_t before = GameStateHash();
  EXPECT_EQ(GameStateHash(), before);  // hashing changes nothing, not even the generator

  sv::Vec3 at = ship->position();
  sv::Vec3 nudged = at;
  // Flipping the lowest bit gives a neighbouring float: 1.0 becomes about 1.0000001. A hash made
  // from rounded or printed values could miss that.
  nudged.x = std::bit_cast<float>(std::bit_cast<uint32_t>(at.x) ^ 1u);
  ship->SetPosition(nudged);
  EXPECT_NE(GameStateHash(), before);
  // Putting the old value back must bring the old hash back. This shows that the hash depends on
  // the values themselves, and it leaves a clean start for the velocity check.
  ship->SetPosition(at);
  EXPECT_EQ(GameStateHash(), before);

  sv::Vec2 v = ship->body()->velocity;
  ship->body()->velocity.y = std::bit_cast<float>(std::bit_cast<uint32_t>(v.y) ^ 1u);
  EXPECT_NE(GameStateHash(), before);
  ship->body()->velocity = v;
  EXPECT_EQ(GameStateHash(), before);
}

TEST_F(StateHash, CoversTheDirectorTheShipTheEnemiesTheSavedDataAndTheGenerator) {
  Boot({}, 5);
  RunSeconds(10);
  sv::GameObject* some = SomeShip();
  ASSERT_TRUE(some);
  Enemy* enemy = some->GetComponent<Enemy>();
  ASSERT_TRUE(enemy && enemy->gameObject().sprite());
  // The undo steps for the colour and the turn write fixed values, 1 and 0, instead of saved ones.
  // They restore the state only if it starts out that way, hence these two assertions.
  ASSERT_EQ(enemy->gameObject().sprite()->color.a, 1);
  ASSERT_EQ(shipObject().angle(), 0);
  const uint64_t before = GameStateHash();
  struct Case { const char* what; std::function<void()> change, undo; };
  // Shared by the spawn clock and the health case. That works because each change is undone before
  // the next case stores its own value here.
  float saved = 0;
  // Each pair makes one small change and takes it back exactly. For the health, nextafter moves to
  // the very next float, whatever its size; a fixed tiny step could be lost in rounding on a large
  // value.
  for (const Case& c : {
           Case{"spawn clock", [&] { saved = gm().curSpawnDelay; gm().curSpawnDelay += 1e-3f; },
                [&] { gm().curSpawnDelay = saved; }},
           Case{"boss die timer", [&] { gm().bossDieTime = 0.5f; }, [&] { gm().bossDieTime = 0; }},
           Case{"stage", [&] { ++gm().stage; }, [&] { --gm().stage; }},
           Case{"score", [&] { ship().score += 1; }, [&] { ship().score -= 1; }},
           Case{"lives", [&] { --ship().life; }, [&] { ++ship().life; }},
           Case{"a ship's tag", [&] { shipObject().SetTag("Enemy"); }, [&] { shipObject().SetTag("Player"); }},
           Case{"the ship's power", [&] { ++ship().power; }, [&] { --ship().power; }},
           Case{"the ship's bombs", [&] { ++ship().boomCount; }, [&] { --ship().boomCount; }},
           Case{"the ship's turn", [&] { shipObject().Rotate(1e-3f); }, [&] { shipObject().ResetRotation(); }},
           Case{"an enemy's health",
                [&] { saved = enemy->health; enemy->health = std::nextafter(saved, 1e9f); },
                [&] { enemy->health = saved; }},
           Case{"an enemy's place in its pattern", [&] { ++enemy->curPatternCount; }, [&] { --enemy->curPatternCount; }},
           Case{"a picture's colour", [&] { enemy->gameObject().sprite()->color.a = 0.5f; },
                [&] { enemy->gameObject().sprite()->color.a = 1; }},
           Case{"the stage's tally", [&] { ++GlobalData::instance->hitEnemyNum; },
                [&] { --GlobalData::instance->hitEnemyNum; }},
           Case{"the saved data", [&] { sv::Store::SetInt("Stage", sv::Store::GetInt("Stage") + 1); },
                [&] { sv::Store::SetInt("Stage", sv::Store::GetInt("Stage") - 1); }},
       }) {
    // The hash is checked after the undo too. Without that, a change left behind by one case would
    // make the following ones pass for the wrong reason.
    c.change();
    EXPECT_NE(GameStateHash(), before) << c.what;
    c.undo();
    EXPECT_EQ(GameStateHash(), before) << c.what;
  }
  // A text on screen, something due on the clock, the clock itself.
  for (sv::GameObject* o : sv::Engine::AllObjects())
    if (auto* t = o->GetComponent<sv::UIText>(); t && o->activeInHierarchy()) {
      // One added space is enough to change the text, and one visible text is enough for the test,
      // so the loop stops after the first.
      std::string was = t->text;
      t->text += " ";
      EXPECT_NE(GameStateHash(), before) << "the text of " << o->name;
      t->text = was;
      break;
    }
  EXPECT_EQ(GameStateHash(), before);
  // A scheduled call is not taken back by hand. The game is booted again with the same seed and
  // played for the same 10 seconds, which must lead to the same hash. `enemy` was found before
  // that boot and is not used after it.
  enemy->Invoke("Think", 100);
  EXPECT_NE(GameStateHash(), before) << "a delayed call";
  Boot({}, 5);
  RunSeconds(10);
  EXPECT_EQ(GameStateHash(), before);
  sv::Engine::Frame(0);  // a frame of no time: only the frame count moves
  EXPECT_NE(GameStateHash(), before) << "clock";
  Boot({}, 5);
  RunSeconds(10);
  // A single draw moves the generator and nothing else in the game.
  sv::Random::Next();
  EXPECT_NE(GameStateHash(), before) << "generator";
}

// Reading the generator's state draws nothing: the draws are the same with
// and without it.
TEST(RandomState, ReadingItLeavesTheDrawsAlone) {
  sv::Random::Seed(99);
  std::vector<uint32_t> plain;
  for (int i = 0; i < 8; ++i) plain.push_back(sv::Random::Next());
  sv::Random::Seed(99);
  auto start = sv::Random::State();
  for (int i = 0; i < 8; ++i) {
    // Reads the state twice before each draw. If reading drew a number, the two reads would differ
    // and the next draw would no longer match the plain sequence.
    EXPECT_EQ(sv::Random::State(), sv::Random::State());
    EXPECT_EQ(sv::Random::Next(), plain[i]) << i;
  }
  EXPECT_NE(sv::Random::State(), start);
  // Seeding sets the entire state: after eight draws, the same seed leads back to the starting
  // state, with no trace of the draws.
  sv::Random::Seed(99);
  EXPECT_EQ(sv::Random::State(), start);
}

TEST_F(StateHash, TheReportPrintsItAsSixteenHexDigits) {
  Boot({}, 5);
  RunSeconds(1);
  // No frame runs between the report and the direct call, so both hash the same state. The hash
  // travels as a string because many JSON readers keep numbers as doubles, which are exact only up
  // to 53 bits.
  nlohmann::json r = nlohmann::json::parse(GameReportJson(60, 1));
  ASSERT_TRUE(r["stateHash"].is_string());
  EXPECT_EQ(r["stateHash"], HashHex(GameStateHash()));
  // Leading zeros must be kept: the value's first byte is 00, and dropping it would leave 14
  // digits.
  EXPECT_EQ(HashHex(0x00ab00000000cdefULL), "00ab00000000cdef");
  EXPECT_EQ(HashHex(~0ULL), "ffffffffffffffff");
}

}  // namespace
}  // namespace svtest
