// The cross-scene data: settings, stage statistics, reward flags and the
// advert cool-downs.
#include "game/game_fixture.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/world.h"

namespace svtest {
namespace {

class Global : public GameTest {};

TEST_F(Global, FirstRunSwitchesEverySettingOnAndStoresIt) {
  Boot();
  EXPECT_TRUE(global().flagBGMOn);
  EXPECT_TRUE(global().flagSoundOn);
  EXPECT_TRUE(global().flagVibrationOn);
  EXPECT_EQ(sv::Store::GetInt("BGM"), 1);
  EXPECT_EQ(sv::Store::GetInt("Sound"), 1);
  EXPECT_EQ(sv::Store::GetInt("Vib"), 1);
}

TEST_F(Global, StoredSettingsReadOnOnlyWhenOne) {
  struct Case { std::map<std::string, int, std::less<>> ints; bool bgm, sound, vib; };
  for (const Case& c : {Case{{{"BGM", 1}}, true, false, false},  // not repaired
                        Case{{{"BGM", 1}, {"Sound", 2}, {"Vib", 1}}, true, false, true},
                        Case{{{"BGM", 0}, {"Sound", 1}, {"Vib", 0}}, false, true, false}}) {
    sv::StoreData store;
    store.ints = c.ints;
    Boot(store);
    EXPECT_EQ(global().flagBGMOn, c.bgm);
    EXPECT_EQ(global().flagSoundOn, c.sound);
    EXPECT_EQ(global().flagVibrationOn, c.vib);
    global().ConfigSave();
    EXPECT_EQ(sv::Store::GetInt("BGM"), c.bgm ? 1 : 0);
    EXPECT_EQ(sv::Store::GetInt("Sound"), c.sound ? 1 : 0);
    EXPECT_EQ(sv::Store::GetInt("Vib"), c.vib ? 1 : 0);
    TearDown();
  }
}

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
    bool& flag = c.pop ? global().flagAdCoolTimePop : global().flagAdCoolTime;
    c.pop ? global().StartCoolTimeMethodPop() : global().StartCoolTimeMethod();
    EXPECT_TRUE(flag);  // set before the start returns
    EXPECT_TRUE(sv::Log::Contains(c.start));
    RunSeconds(179.5f);
    EXPECT_TRUE(flag);
    RunSeconds(1);
    EXPECT_FALSE(flag);
    EXPECT_EQ(sv::Log::Count(c.end), 1);
    TearDown();
  }
}

TEST_F(Global, PauseHoldsTheCoolDown) {
  Boot();
  QuietClock();
  global().StartCoolTimeMethod();
  RunSeconds(100);
  sv::Time::SetTimeScale(0);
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
  RunSeconds(181);
  EXPECT_TRUE(global().flagAdCoolTime);
  EXPECT_FALSE(sv::Log::Contains("Coroutine End"));
}

TEST_F(Global, SurvivesSceneChangesAndASecondOneRemovesItself) {
  Boot();
  GlobalData* first = &global();
  first->flagRewardItems = true;
  first->StartCoolTimeMethod();
  sv::Instantiate(sv::Templates::Find("GlobalData"), {});
  Step();
  EXPECT_EQ(GlobalData::instance.get(), first);
  int live = 0;
  for (sv::GameObject* o : sv::Engine::AllObjects())
    if (o->GetComponent<GlobalData>()) ++live;
  EXPECT_EQ(live, 1);

  sv::ObjRef oldDirector = GameManager::instance.object();
  sv::SceneManager::LoadScene("GameScene");
  Step();
  EXPECT_EQ(GlobalData::instance.get(), first);
  EXPECT_TRUE(first->flagRewardItems);
  EXPECT_TRUE(first->flagAdCoolTime);
  ASSERT_TRUE(GameManager::instance.get());
  EXPECT_NE(GameManager::instance.object(), oldDirector);
  RunSeconds(181);
  EXPECT_FALSE(first->flagAdCoolTime);  // the routine ran on across the change
}

}  // namespace
}  // namespace svtest
