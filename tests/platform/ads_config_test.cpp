// Where the advertising identifiers come from: the shipped file, the
// environment and a file named on the command line, later ones winning key
// by key; a broken file is named in one log line and contributes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "platform/ads_config.h"
#include "platform/log.h"
#include "support/harness.h"

namespace {

using sv::Ads::Config;

class AdsConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    dir_ = std::filesystem::temp_directory_path() / ("starveil_adcfg_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File(const std::string& name, const std::string& text) {
    auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static sv::Ads::EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
  std::filesystem::path dir_;
};

TEST_F(AdsConfig, AFileSetsOnlyTheKeysItHolds) {
  Config c;
  c.rewardId = "kept";
  c.simulated.rewardedSeconds = 7;
  ASSERT_TRUE(sv::Ads::ReadConfigText(R"({
      "appId": "app", "interstitialId": "pop", "rewardEndId": "end", "testDeviceId": "DEV",
      // a comment is fine
      "simulated": {"fillDelay": 0.5, "failEvery": 3}})", "test", c));
  EXPECT_EQ(c.appId, "app");
  EXPECT_EQ(c.interstitialId, "pop");
  EXPECT_EQ(c.rewardEndId, "end");
  EXPECT_EQ(c.testDeviceId, "DEV");
  EXPECT_EQ(c.rewardId, "kept");
  EXPECT_FLOAT_EQ(c.simulated.fillDelay, 0.5f);
  EXPECT_EQ(c.simulated.failEvery, 3);
  EXPECT_FLOAT_EQ(c.simulated.rewardedSeconds, 7);
  EXPECT_TRUE(sv::Log::Buffer().empty());
}

// A misspelt key would quietly send test identifiers from a release build,
// so it counts as a broken file like any other fault.
TEST_F(AdsConfig, ABrokenFileWritesOneLineAndChangesNothing) {
  const char* cases[] = {
      "{\"rewardId\": ",                                      // not JSON
      "[\"rewardId\", \"x\"]",                                // not an object
      R"({"rewardId": "x", "interstitialId": 5})",            // not a text
      R"({"rewardId": "x", "rewardID": "y"})",                // unknown key
      R"({"rewardId": "x", "simulated": {"fillDelay": -1}})",  // out of range
      R"({"rewardId": "x", "simulated": {"failEvery": 1.5}})",
      R"({"rewardId": "x", "simulated": {"speed": 1}})",
      R"({"rewardId": "x", "simulated": 3})",
  };
  for (const char* text : cases) {
    sv::Log::ClearBuffer();
    Config c;
    c.rewardId = "before";
    EXPECT_FALSE(sv::Ads::ReadConfigText(text, "bad.json", c)) << text;
    EXPECT_EQ(c.rewardId, "before") << text;
    EXPECT_FLOAT_EQ(c.simulated.fillDelay, Config{}.simulated.fillDelay) << text;
    ASSERT_EQ(sv::Log::Buffer().size(), 1u) << text;
    EXPECT_NE(sv::Log::Buffer()[0].find("bad.json"), std::string::npos) << sv::Log::Buffer()[0];
  }
}

TEST_F(AdsConfig, LaterSourcesWinKeyByKey) {
  std::string shipped = File("ads.json", R"({"appId": "shipped-app", "rewardId": "shipped-reward",
                                             "interstitialId": "shipped-pop", "testDeviceId": "SHIPPED"})");
  std::string given = File("mine.json", R"({"interstitialId": "cli-pop"})");
  Config c = sv::Ads::LoadConfig(shipped, given,
                                 Env({{"STARVEIL_AD_REWARD_ID", "env-reward"},
                                      {"STARVEIL_AD_INTERSTITIAL_ID", "env-pop"},
                                      {"STARVEIL_AD_TEST_DEVICE", ""},  // set empty: no test device
                                      {"STARVEIL_AD_REWARD_END_ID", "env-end"}}));
  EXPECT_EQ(c.appId, "shipped-app");
  EXPECT_EQ(c.rewardId, "env-reward");
  EXPECT_EQ(c.rewardEndId, "env-end");
  EXPECT_EQ(c.interstitialId, "cli-pop");
  EXPECT_EQ(c.testDeviceId, "");
  EXPECT_TRUE(sv::Log::Buffer().empty());

  // A broken or missing file drops out; the other sources still count.
  std::string broken = File("broken.json", "{");
  for (const std::string& missing : {broken, (dir_ / "nowhere.json").string()}) {
    sv::Log::ClearBuffer();
    Config d = sv::Ads::LoadConfig(missing, "", Env({{"STARVEIL_AD_APP_ID", "env-app"}}));
    EXPECT_EQ(d.appId, "env-app");
    EXPECT_EQ(d.rewardId, "");
    EXPECT_EQ(sv::Log::Buffer().size(), 1u) << missing;
  }
}

TEST_F(AdsConfig, TheShippedFileReadsCleanly) {
  Config c;
  EXPECT_TRUE(sv::Ads::ReadConfigFile(std::string(STARVEIL_SOURCE_RESOURCES) + "/ads.json", c));
  EXPECT_TRUE(sv::Log::Buffer().empty());
}

}  // namespace
