// Scene start, saved progress, the start of a stage and the spawn clock.
#include <climits>
#include <cmath>
#include <set>

#include "game/game_fixture.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace svtest {
namespace {

// Boots the game with chosen saved progress and spawn scripts, then checks what the start of a
// stage leaves in the director, the ship, the store and the log. The director loads the store
// given to Boot and the stage start saves it again, so after Boot the store already holds
// corrected values. Other tests call the script generator directly, or step frames to see when the
// spawn clock releases entries. Tests that boot in a loop tear the game down after each round.
std::string BannerText(GameManager& gm) {
  return gm.stageAnim.get()->gameObject().GetComponentInChildren<sv::UIText>()->text;
}

class SceneStart : public GameTest {};

TEST_F(SceneStart, FirstRunStartsStageOneAndWritesAllFourKeys) {
  Boot();
  EXPECT_EQ(gm().stage, 0);
  EXPECT_EQ(ship().score, 0);
  EXPECT_EQ(ship().power, 1);
  EXPECT_EQ(ship().boomCount, 3);
  EXPECT_EQ(gm().energy, 3);
  EXPECT_GE(gm().numberBGM, 0);
  EXPECT_LT(gm().numberBGM, 3);
  const sv::StoreData& s = sv::Store::data();
  // at() throws when a key is missing, so these four checks also prove that every key was written.
  EXPECT_EQ(s.ints.at("Stage"), 0);
  EXPECT_EQ(s.floats.at("Score"), 0);
  EXPECT_EQ(s.ints.at("Boom"), 3);
  EXPECT_EQ(s.ints.at("Power"), 1);
  EXPECT_EQ(BannerText(gm()), "STAGE 1\nSTART");
  EXPECT_EQ(gm().stageText.get()->text, "STAGE 1");
  EXPECT_EQ(gm().scoreText.get()->text, "0");
  EXPECT_EQ(gm().fadeAnim.get()->current(), "In");
  EXPECT_EQ(gm().stageAnim.get()->current(), "On");
  EXPECT_TRUE(sv::Log::Contains("Fixed Spawn!!!"));
  EXPECT_FALSE(gm().spawnReady);
  EXPECT_EQ(gm().maxLaserBlueTime, 20);
  EXPECT_EQ(gm().maxShieldTime, 20);
}

// One row of saved values with what the game should make of them. Stages count from 0 here, while
// the HUD shows one more.
struct SavedCase {
  const char* what;
  int stage;
  float score;
  int power;
  int boom;
  int wantStage;
  const char* wantScoreText;
  int wantPower;  // after the stage start's save
  const char* damaged = nullptr;  // the key whose number the game cannot use: logged, default taken
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.what; }

class SavedProgress : public GameTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedProgress, IsClampedOnLoadingAndPowerIsCappedWhenSaved) {
  const SavedCase& c = GetParam();
  sv::StoreData store;
  store.ints = {{"Stage", c.stage}, {"Power", c.power}, {"Boom", c.boom}};
  store.floats = {{"Score", c.score}};
  Boot(store);
  EXPECT_EQ(gm().stage, c.wantStage);
  EXPECT_EQ(gm().scoreText.get()->text, c.wantScoreText);
  // Power has two limits: a saved 6 is accepted on loading but becomes 3 at the stage start, while
  // 7 is refused on loading and becomes 1.
  EXPECT_EQ(ship().power, c.wantPower);
  EXPECT_EQ(ship().boomCount, 3);
  // Infinity would pass the comparison with 0 alone, so finiteness is checked separately.
  EXPECT_TRUE(std::isfinite(ship().score) && ship().score >= 0) << ship().score;
  EXPECT_EQ(sv::Store::GetInt("Stage"), c.wantStage);
  EXPECT_EQ(sv::Store::GetInt("Power"), c.wantPower);
  EXPECT_EQ(sv::Store::GetInt("Boom"), 3);
  EXPECT_EQ(gm().stageText.get()->text, "STAGE " + std::to_string(c.wantStage + 1));
  for (const char* key : {"Stage", "Score", "Power"}) {
    // The damaged key must be logged exactly once and the other keys not at all, so a default
    // taken silently fails just as a needless complaint does.
    int lines = c.damaged && std::string(c.damaged) == key ? 1 : 0;
    EXPECT_EQ(sv::Log::Count(std::string("Saved \"") + key + "\""), lines) << key;
  }
}

// The rows sit on both sides of each limit: stage 998 is kept and 999 falls back to 0, power 6 is
// accepted and 7 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedProgress,
    ::testing::Values(SavedCase{"plain", 3, 1500, 2, 3, 3, "1,500", 2},
                      SavedCase{"negative stage", -5, 10, 1, 3, 0, "10", 1, "Stage"},
                      SavedCase{"the last stage before the counter wraps", 998, 10, 1, 3, 998, "10", 1},
                      SavedCase{"a stage the counter never reaches", 999, 10, 1, 3, 0, "10", 1, "Stage"},
                      SavedCase{"the largest int as stage", INT_MAX, 10, 1, 3, 0, "10", 1, "Stage"},
                      SavedCase{"negative score", 2, -10, 1, 3, 2, "0", 1, "Score"},
                      SavedCase{"endless score", 2, INFINITY, 1, 3, 2, "0", 1, "Score"},
                      SavedCase{"score not a number", 2, NAN, 1, 3, 2, "0", 1, "Score"},
                      SavedCase{"power 6 capped at 3", 0, 0, 6, 3, 0, "0", 3},
                      SavedCase{"power 7 reads as 1", 0, 0, 7, 3, 0, "0", 1, "Power"},
                      SavedCase{"power -1 reads as 1", 0, 0, -1, 3, 0, "0", 1, "Power"},
                      SavedCase{"no bombs saved", 1, 0, 1, 0, 1, "0", 1}),
    [](const auto& info) {
      std::string n = info.param.what;
      // Test names may hold only letters, digits and underscores, and must be unique, so two
      // labels must not differ in punctuation alone. The cast matters because isalnum is undefined
      // for negative char values.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(SceneStart, PowerSixIsTakenOnLoadingBeforeTheStageStartCapsIt) {
  sv::StoreData store;
  store.ints = {{"Stage", 0}, {"Power", 6}};
  Boot(store);
  EXPECT_EQ(sv::Store::GetInt("Power"), 3);  // the stage start saved it capped
  // Puts back the 6 that the stage start has just capped, so that GameInfoLoad can be watched
  // alone, without a stage start after it.
  sv::Store::SetInt("Power", 6);
  gm().GameInfoLoad();
  EXPECT_EQ(ship().power, 6);
  EXPECT_EQ(sv::Store::GetInt("Power"), 6);  // loading writes nothing
}

TEST_F(SceneStart, StagesUpToNineReadTheirScriptLaterOnesAreGenerated) {
  // 9 is the last scripted stage and 10 the first generated one. The second round also needs the
  // first round's log lines gone, since it expects no "Fixed Spawn!!!".
  for (int stage : {9, 10}) {
    sv::StoreData store;
    store.ints = {{"Stage", stage}};
    Boot(store);
    bool generated = stage >= 10;
    EXPECT_EQ(sv::Log::Contains("Random Spawn!!!"), generated) << stage;
    EXPECT_TRUE(sv::Log::Contains("Fixed Spawn!!!") != generated) << stage;
    if (generated) {
      EXPECT_EQ(gm().spawnList.size(), 51u);
    }
    TearDown();
  }
}

TEST_F(SceneStart, GeneratedScriptsHaveFiftySmallEntriesAndTheirBoss) {
  Boot();
  const std::set<std::string> small{"S", "N", "M", "L", "O", "P", "Q"};
  const std::set<std::string> bosses{"B", "C", "D", "E", "F", "G", "H", "I", "J"};
  const std::set<float> delays{1, 2, 3, 1.5f, 0.5f, 0.2f};
  // The stages divisible by 20 must end with Z, the others with one of the nine boss letters.
  struct Case { int stage; bool station; };
  for (Case c : {Case{10, false}, Case{20, true}, Case{21, false}, Case{40, true}, Case{980, true},
                 Case{999, false}}) {
    // The scripts are drawn at random, so each stage is generated several times to cover more of
    // the possible entries.
    for (int round = 0; round < 5; ++round) {
      gm().stage = c.stage;
      gm().makeRandomSpawnData();
      const auto& list = gm().spawnList;
      ASSERT_EQ(list.size(), 51u);
      for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(small.count(list[i].type)) << list[i].type;
        EXPECT_TRUE(delays.count(list[i].delay)) << list[i].delay;
        // O, P and Q may use points 0 to 4 only, the other letters 0 to 8.
        int maxPoint = (list[i].type == "O" || list[i].type == "P" || list[i].type == "Q") ? 4 : 8;
        EXPECT_GE(list[i].point, 0);
        EXPECT_LE(list[i].point, maxPoint) << list[i].type;
      }
      EXPECT_EQ(list[50].delay, 5);
      EXPECT_EQ(list[50].point, 2);
      if (c.station) {
        EXPECT_EQ(list[50].type, "Z") << c.stage;
      } else {
        EXPECT_TRUE(bosses.count(list[50].type)) << c.stage << " " << list[50].type;
      }
      EXPECT_EQ(gm().spawnIndex, 0);
      EXPECT_FALSE(gm().spawnEnd);
      // The generator also primes the clock with the first entry's delay; otherwise the first
      // spawn would wait for a limit left from an earlier script.
      EXPECT_EQ(gm().maxSpawnDelay, list[0].delay);
    }
  }
}

// Replaying the generator's draws from the same seed: for each entry the delay,
// then the letter, then the point; the boss letter last; then the fast-spawn
// count (draw 0 or 1, then one of the five counts).
TEST_F(SceneStart, GeneratorDrawsDelayLetterPointThenTheBossThenTheFastSpawnCount) {
  Boot();
  // Repeated values act as weights: a delay of 1 fills 7 of the 15 places. The order of all these
  // tables matters, because the drawn number is used as an index.
  static const float kDelays[15] = {1, 1, 1, 1, 2, 3, 1, 1, 2, 3, 1.5f, 1, 0.5f, 0.2f, 0.5f};
  static const char* kSmall[10] = {"S", "S", "N", "N", "M", "M", "L", "O", "P", "Q"};
  static const char* kBosses[9] = {"B", "C", "D", "E", "F", "G", "H", "I", "J"};
  static const int kCounts[5] = {10, 20, 30, 40, 50};
  for (uint64_t seed : {3u, 41u, 977u}) {
    // Stage 11 is not divisible by 20, so its last letter is drawn rather than fixed to Z.
    gm().stage = 11;
    sv::Random::Seed(seed);
    gm().makeRandomSpawnData();
    // Must follow the generator directly, since it goes on with the same random sequence; a draw
    // in between would shift the expected count.
    int fast = gm().MakeShowTimeLogic();
    const std::vector<Spawn> list = gm().spawnList;
    ASSERT_EQ(list.size(), 51u);

    sv::Random::Seed(seed);
    for (int i = 0; i < 50; ++i) {
      float delay = kDelays[sv::Random::Range(0, 15)];
      int t = sv::Random::Range(0, 10);
      // The upper bound of Range is exclusive. Indexes 0 to 6 are S, N, M and L, with points 0 to
      // 8; 7 to 9 are O, P and Q, with points 0 to 4.
      int point = t < 7 ? sv::Random::Range(0, 9) : sv::Random::Range(0, 5);
      EXPECT_EQ(list[i].delay, delay) << "seed " << seed << " entry " << i;
      EXPECT_EQ(list[i].type, kSmall[t]) << "seed " << seed << " entry " << i;
      EXPECT_EQ(list[i].point, point) << "seed " << seed << " entry " << i;
    }
    EXPECT_EQ(list[50].type, kBosses[sv::Random::Range(0, 9)]) << "seed " << seed;
    // The second draw happens only when the first is not 0, as in the game's own sequence.
    int wantFast = sv::Random::Range(0, 2) == 0 ? 0 : kCounts[sv::Random::Range(0, 5)];
    EXPECT_EQ(fast, wantFast) << "seed " << seed;
  }
}

TEST_F(SceneStart, FastSpawnCountIsNoneOrATenStep) {
  Boot();
  std::set<int> seen;
  // Each non-zero count has a chance of 1 in 10 per call, so the chance that 200 calls miss a
  // given one is below one in a billion.
  for (int i = 0; i < 200; ++i) seen.insert(gm().MakeShowTimeLogic());
  EXPECT_EQ(seen, (std::set<int>{0, 10, 20, 30, 40, 50}));
}

TEST_F(SceneStart, OnlyGeneratedStagesGetFastSpawns) {
  sv::StoreData store;
  store.ints = {{"Stage", 9}};
  Boot(store);
  // One zero could be luck, since half of all draws give 0; twenty in a row show that stage 9 does
  // not draw.
  for (int i = 0; i < 20; ++i) {
    gm().StageStart();
    EXPECT_EQ(gm().countFastSpawn, 0);
  }
  gm().stage = 10;
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    gm().StageStart();
    seen.insert(gm().countFastSpawn);
  }
  EXPECT_TRUE(seen.count(0));
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(SceneStart, StageStartDrawsANewBackdropAndClearsTheStageStatisticsAndBossState) {
  Boot();
  // Every field gets a value other than its reset value, so a reset left out of StageStart shows
  // up below.
  global().allEnemyNum = 12;
  global().hitEnemyNum = 7;
  global().stageScore = 900;
  global().hitRatio = 58;
  global().flagRewardPanelOnGameScene = true;
  gm().bossStat = 3;
  gm().bossDieStep = 3;
  gm().bossDieTime = 4;
  sv::GameObject* backdrop = gm().randomBG.get();
  backdrop->SetPosition({50, 50, 0});  // nowhere a drawn backdrop is placed
  gm().StageStart();
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_NE(backdrop->position(), sv::Vec3(50, 50, 0)) << "switched off and on, it draws anew";
  EXPECT_EQ(global().allEnemyNum, 0);
  EXPECT_EQ(global().hitEnemyNum, 0);
  EXPECT_EQ(global().stageScore, 0);
  EXPECT_EQ(global().hitRatio, 0);
  EXPECT_FALSE(global().flagRewardPanelOnGameScene);
  EXPECT_EQ(gm().bossStat, 0);
  EXPECT_EQ(gm().bossDieStep, 0);
  EXPECT_EQ(gm().bossDieTime, 0);
}

// Scripts whose first entry has a given delay, to watch the clock release it.
std::map<std::string, std::string> FirstDelayScripts(const std::string& firstDelay) {
  // Each line holds delay, letter and point: "5" yields 5,S,2 first, then 1,S,1 and 1,B,2.
  return {{"stage 0", firstDelay + ",S,2\n1,S,1\n1,B,2\n"}};
}

TEST_F(SceneStart, FirstEntryComesDueCountedFromTheSceneStartOnceTheClockIsArmed) {
  struct Case { const char* delay; float earliest, latest; };
  // The clock counts from the scene start but releases nothing until it is armed at about 3 s.
  // Delays 0 and 2 are therefore both released at 3 s, and 5 at 5 s, not at 8.
  for (Case c : {Case{"0", 3.0f, 3.05f}, Case{"2", 3.0f, 3.05f}, Case{"5", 4.97f, 5.03f}}) {
    auto scripts = FirstDelayScripts(c.delay);
    Boot({}, 7, &scripts);
    EXPECT_FALSE(gm().spawnReady);
    // Stays -1 if nothing is released within 20 s, which then fails the lower bound.
    float t = -1;
    for (int frame = 1; frame < 60 * 20 && t < 0; ++frame) {
      Step();
      if (gm().spawnIndex > 0) t = frame * kDt;
    }
    EXPECT_GE(t, c.earliest) << "first delay " << c.delay;
    EXPECT_LE(t, c.latest) << "first delay " << c.delay;
    EXPECT_TRUE(gm().spawnReady);
    TearDown();
  }
}

TEST_F(SceneStart, PausedClockStandsStillAndGoesOnWhereItStood) {
  auto scripts = FirstDelayScripts("5");
  Boot({}, 7, &scripts);
  RunSeconds(4);
  float counted = gm().curSpawnDelay;
  sv::Time::SetTimeScale(0);
  RunSeconds(60);
  EXPECT_EQ(gm().curSpawnDelay, counted);
  EXPECT_EQ(gm().spawnIndex, 0);
  sv::Time::SetTimeScale(1);
  // 4 s before the pause plus 0.9 makes 4.9, just short of the delay of 5; the next 0.2 s passes
  // it. Had the pause counted, the entry would be out already.
  RunSeconds(0.9f);
  EXPECT_EQ(gm().spawnIndex, 0);
  RunSeconds(0.2f);
  EXPECT_EQ(gm().spawnIndex, 1);
}

TEST_F(SceneStart, TheLastEntryEndsTheScriptAndTheClockSpawnsNothingMore) {
  auto scripts = std::map<std::string, std::string>{{"stage 0", "0,S,2\n0.5,S,1\n0.5,B,2\n"}};
  Boot({}, 7, &scripts);
  // Arming takes about 3 s and the two later delays add 1 s, so all three entries are out by now.
  RunSeconds(5);
  EXPECT_TRUE(gm().spawnEnd);
  // The index ends one past the last entry, so spawnEnd has to keep the clock from reading on.
  EXPECT_EQ(gm().spawnIndex, 3);
  EXPECT_EQ(global().allEnemyNum, 3);
  RunSeconds(10);
  EXPECT_EQ(global().allEnemyNum, 3);
}

}  // namespace
}  // namespace svtest
