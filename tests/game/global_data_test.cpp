// The cross-scene data: settings, stage statistics, reward flags and the
// advert cool-downs.
#include <array>

#include "game/game_fixture.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/world.h"

namespace svtest {
namespace {

// There is no SetUp: each test boots for itself, because several need particular saved data or a
// fresh boot for each case.
class Global : public GameTest {};

// The default store is empty, so "BGM" was never stored and the load takes this for a first run:
// it switches the flags on and writes 1 for each.
TEST_F(Global, FirstRunSwitchesEverySettingOnAndStoresIt) {
  Boot();
  EXPECT_TRUE(global().flagBGMOn);
  EXPECT_TRUE(global().flagSoundOn);
  EXPECT_TRUE(global().flagVibrationOn);
  EXPECT_EQ(sv::Store::GetInt("BGM"), 1);
  EXPECT_EQ(sv::Store::GetInt("Sound"), 1);
  EXPECT_EQ(sv::Store::GetInt("Vib"), 1);
}

// Only 1 is on; a missing setting reads as off (it is not repaired), and any
// other number reads as off too, with a log line naming the setting.
TEST_F(Global, StoredSettingsReadOnOnlyWhenOne) {
  struct Case { std::map<std::string, int, std::less<>> ints; bool bgm, sound, vib; const char* damaged; };
  // In the second case Sound is 2, so its flag is off and one log line names it. In the first case
  // Sound and Vib are missing, which also reads as off but logs nothing.
  for (const Case& c : {Case{{{"BGM", 1}}, true, false, false, nullptr},  // not repaired
                        Case{{{"BGM", 1}, {"Sound", 2}, {"Vib", 1}}, true, false, true, "Sound"},
                        Case{{{"BGM", 0}, {"Sound", 1}, {"Vib", -1}}, false, true, false, "Vib"},
                        Case{{{"BGM", 7}, {"Sound", 0}, {"Vib", 0}}, false, false, false, "BGM"},
                        Case{{{"BGM", 0}, {"Sound", 1}, {"Vib", 0}}, false, true, false, nullptr}}) {
    sv::StoreData store;
    store.ints = c.ints;
    Boot(store);
    EXPECT_EQ(global().flagBGMOn, c.bgm);
    EXPECT_EQ(global().flagSoundOn, c.sound);
    EXPECT_EQ(global().flagVibrationOn, c.vib);
    for (const char* key : {"BGM", "Sound", "Vib"}) {
      // Exactly one line for the damaged setting and none for the others. This counts on lines not
      // carrying over between cases: Sound is damaged in the second case and must count 0 in the
      // third.
      int lines = c.damaged && std::string(c.damaged) == key ? 1 : 0;
      EXPECT_EQ(sv::Log::Count(std::string("Saved \"") + key + "\""), lines) << key;
    }
    // Saving writes the flags, not the numbers that were read, so a damaged value is replaced:
    // Sound 2 was read as off and is stored as 0.
    global().ConfigSave();
    EXPECT_EQ(sv::Store::GetInt("BGM"), c.bgm ? 1 : 0);
    EXPECT_EQ(sv::Store::GetInt("Sound"), c.sound ? 1 : 0);
    EXPECT_EQ(sv::Store::GetInt("Vib"), c.vib ? 1 : 0);
    TearDown();
  }
}

// A store that keeps what every flush wrote.
class FlushLog : public sv::StoreMedium {
 public:
  // The record belongs to the test and is reached through a plain pointer, since the medium itself
  // is handed over to sv::Store.
  FlushLog(sv::StoreData start, std::vector<sv::StoreData>* flushes) : start_(std::move(start)), flushes_(flushes) {}
  sv::StoreData Load() override { return start_; }
  bool Save(const sv::StoreData& d) override {
    // Each entry is a copy of the whole store at that flush, so the number of entries counts the
    // flushes and the last entry shows the final state.
    flushes_->push_back(d);
    return true;
  }

 private:
  sv::StoreData start_;
  std::vector<sv::StoreData>* flushes_;
};

// Each settings operation flushes the store at most once, with every setting
// it wrote already in place; loading writes only when "BGM" was never stored.
TEST_F(Global, SettingsReachTheStoreInOneFlush) {
  Boot();
  using Ints = std::map<std::string, int, std::less<>>;
  enum Op { kLoad, kSave, kInitial };
  struct Case {
    const char* what;
    Op op;
    Ints stored;
    std::array<bool, 3> before, after;  // music, sound, vibration flags
    size_t flushes;
    Ints written;  // the settings in the last flush
  };
  const Ints allOn = {{"BGM", 1}, {"Sound", 1}, {"Vib", 1}};
  // The flags before an operation differ from those expected after it wherever the operation sets
  // them. With only music stored, as 0, all three start on and must end off, which shows that the
  // load overwrote them, and it does so without a flush.
  for (const Case& c : {
           Case{"load, first run", kLoad, {}, {false, false, false}, {true, true, true}, 1, allOn},
           Case{"load, music stored", kLoad, {{"BGM", 0}}, {true, true, true}, {false, false, false}, 0, {}},
           Case{"save", kSave, {{"BGM", 1}, {"Sound", 2}, {"Vib", 1}}, {true, false, true}, {true, false, true}, 1,
                {{"BGM", 1}, {"Sound", 0}, {"Vib", 1}}},
           Case{"initial", kInitial, {{"BGM", 0}, {"Sound", 0}, {"Vib", 0}}, {false, false, false},
                {true, true, true}, 1, allOn}}) {
    std::vector<sv::StoreData> flushes;
    sv::StoreData start;
    start.ints = c.stored;
    // The medium is swapped in after the boot, so flushes made while booting are not in this
    // record.
    sv::Store::SetMedium(std::make_unique<FlushLog>(start, &flushes));
    GlobalData& g = global();
    g.flagBGMOn = c.before[0];
    g.flagSoundOn = c.before[1];
    g.flagVibrationOn = c.before[2];
    if (c.op == kLoad) g.ConfigLoad();
    if (c.op == kSave) g.ConfigSave();
    if (c.op == kInitial) g.ConfigInitial();
    EXPECT_EQ((std::array<bool, 3>{g.flagBGMOn, g.flagSoundOn, g.flagVibrationOn}), c.after) << c.what;
    // An ASSERT, because back() below needs at least one flush. The case that expects none has an
    // empty written list, so its loop body does not run.
    ASSERT_EQ(flushes.size(), c.flushes) << c.what;
    for (const auto& [key, value] : c.written) {
      auto it = flushes.back().ints.find(key);
      ASSERT_NE(it, flushes.back().ints.end()) << c.what << " " << key;
      EXPECT_EQ(it->second, value) << c.what << " " << key;
    }
  }
}

// With "BGM" stored, the boot is not a first run and reads all three as off, so the flags and the
// stored 1 seen at the end come from ConfigInitial.
TEST_F(Global, ConfigInitialSwitchesEverythingOn) {
  sv::StoreData store;
  store.ints = {{"BGM", 0}, {"Sound", 0}, {"Vib", 0}};
  Boot(store);
  global().ConfigInitial();
  EXPECT_TRUE(global().flagBGMOn && global().flagSoundOn && global().flagVibrationOn);
  EXPECT_EQ(sv::Store::GetInt("Sound"), 1);
}

TEST_F(Global, HitRatioIsAPercentageTruncated) {
  Boot();
  struct Case { int hit, all, result; float ratio; };
  // With no enemies the ratio is 0 rather than a division by zero. 999 of 1000 is 99.9 percent and
  // returns 99, where rounding would give 100, while hitRatio keeps the fraction. 5 of 4 returns
  // 125, so there is no cap at 100.
  for (Case c : {Case{0, 0, 0, 0}, Case{34, 40, 85, 85}, Case{999, 1000, 99, 99.9f},
                 Case{5, 4, 125, 125}, Case{1, 3, 33, 33.333333f}}) {
    global().hitEnemyNum = c.hit;
    global().allEnemyNum = c.all;
    EXPECT_EQ(global().CalcHitRatio(), c.result) << c.hit << "/" << c.all;
    EXPECT_FLOAT_EQ(global().hitRatio, c.ratio);
  }
}

TEST_F(Global, CountersAddUp) {
  Boot();
  QuietClock();
  // The arguments are added to the totals, not assigned: 2 + 1 gives 3 enemies and 150 + 50 gives
  // a score of 200.
  global().UpdateAllEnemy(2);
  global().UpdateAllEnemy(1);
  global().UpdateHitEnemy(1);
  global().UpdateStageScore(150);
  global().UpdateStageScore(50);
  EXPECT_EQ(global().allEnemyNum, 3);
  EXPECT_EQ(global().hitEnemyNum, 1);
  EXPECT_EQ(global().stageScore, 200);
  global().ClearStageAchieve();
  EXPECT_EQ(global().allEnemyNum + global().hitEnemyNum + global().stageScore, 0);
}

TEST_F(Global, CoolDownsRunOneHundredEightySecondsOfGameTime) {
  struct Case { bool pop; const char* start; const char* end; };
  for (Case c : {Case{false, "Coroutine Start", "Coroutine End"},
                 Case{true, "CoroutinePop Start", "Coroutinepop End"}}) {
    Boot();
    QuietClock();
    // Bound again after each boot, because the TearDown at the end of the loop destroys the world
    // that holds the flag.
    bool& flag = c.pop ? global().flagAdCoolTimePop : global().flagAdCoolTime;
    c.pop ? global().StartCoolTimeMethodPop() : global().StartCoolTimeMethod();
    EXPECT_TRUE(flag);  // set before the start returns
    EXPECT_TRUE(sv::Log::Contains(c.start));
    // The checks fall at 179.5 and 180.5 seconds, on either side of the 180 second end, which
    // leaves half a second of slack for frame rounding.
    RunSeconds(179.5f);
    EXPECT_TRUE(flag);
    RunSeconds(1);
    EXPECT_FALSE(flag);
    EXPECT_EQ(sv::Log::Count(c.end), 1);
    TearDown();
  }
}

// Building a cool-down routine starts nothing; only the start operations run it.
TEST_F(Global, BuildingACoolDownDoesNotStartIt) {
  Boot();
  QuietClock();
  sv::Log::ClearBuffer();
  {
    // Both routines stay alive for a second of game time and are destroyed, still unstarted,
    // before the checks. One that began to run when built would have set its flag or logged its
    // start by then.
    sv::Routine plain = global().CheckCoolTime();
    sv::Routine pop = global().CheckCoolTimePop();
    RunSeconds(1);
  }
  EXPECT_FALSE(global().flagAdCoolTime);
  EXPECT_FALSE(global().flagAdCoolTimePop);
  EXPECT_FALSE(sv::Log::Contains("Coroutine Start"));
  EXPECT_FALSE(sv::Log::Contains("CoroutinePop Start"));
}

TEST_F(Global, PauseHoldsTheCoolDown) {
  Boot();
  QuietClock();
  global().StartCoolTimeMethod();
  RunSeconds(100);
  sv::Time::SetTimeScale(0);
  // These 60 seconds must not count. The flag is still on at 100 + 79.5 = 179.5 seconds and off
  // one second later; had the pause counted, the first check would come at 239.5 seconds and find
  // it off.
  RunSeconds(60);
  sv::Time::SetTimeScale(1);
  RunSeconds(79.5f);
  EXPECT_TRUE(global().flagAdCoolTime);
  RunSeconds(1);
  EXPECT_FALSE(global().flagAdCoolTime);
}

TEST_F(Global, StoppingACoolDownKeepsItsFlag) {
  Boot();
  QuietClock();
  global().StopCoolTimeMethod();  // never started: nothing happens
  global().StartCoolTimeMethod();
  global().StopCoolTimeMethod();
  // Longer than the 180 seconds of a full cool-down. Stopping cuts the routine off before the step
  // that clears the flag and logs the end, so neither happens.
  RunSeconds(181);
  EXPECT_TRUE(global().flagAdCoolTime);
  EXPECT_FALSE(sv::Log::Contains("Coroutine End"));
}

TEST_F(Global, SurvivesSceneChangesAndASecondOneRemovesItself) {
  Boot();
  GlobalData* first = &global();
  first->flagRewardItems = true;
  first->StartCoolTimeMethod();
  // Makes a second GlobalData beside the first; the frame that follows gives it time to remove
  // itself.
  sv::Instantiate(sv::Templates::Find("GlobalData"), {});
  Step();
  EXPECT_EQ(GlobalData::instance.get(), first);
  int live = 0;
  // Counts through the engine's object list, because the instance pointer alone would not show a
  // second one still alive.
  for (sv::GameObject* o : sv::Engine::AllObjects())
    if (o->GetComponent<GlobalData>()) ++live;
  EXPECT_EQ(live, 1);

  sv::ObjRef oldDirector = GameManager::instance.object();
  sv::SceneManager::LoadScene("GameScene");
  // The load takes effect within this frame. The director is then a new object, while GlobalData
  // is the same one with its flags kept.
  Step();
  EXPECT_EQ(GlobalData::instance.get(), first);
  EXPECT_TRUE(first->flagRewardItems);
  EXPECT_TRUE(first->flagAdCoolTime);
  ASSERT_TRUE(GameManager::instance.get());
  EXPECT_NE(GameManager::instance.object(), oldDirector);
  // More than a whole cool-down, so the routine must have ended by now even if none of the time
  // before the change counted.
  RunSeconds(181);
  EXPECT_FALSE(first->flagAdCoolTime);  // the routine ran on across the change
}

}  // namespace
}  // namespace svtest
