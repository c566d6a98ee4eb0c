// The key-value store and its file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/store.h"
#include "support/harness.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::string path;
  void SetUp() override {
    svtest::ResetEngine();
    dir = fs::temp_directory_path() / ("starveil_store_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    path = (dir / "sub" / "save.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }
};

TEST_F(StoreTest, MissingKeysReadZeroAndValuesSurviveARestart) {
  Store::SetMedium(MakeFileStore(path));  // no file: a first run
  EXPECT_FALSE(Store::HasKey("Stage"));
  EXPECT_EQ(Store::GetInt("Stage"), 0);
  EXPECT_EQ(Store::GetFloat("Score"), 0.f);
  Store::SetInt("Stage", 3);
  Store::SetFloat("Score", 120.5f);
  Store::Flush();
  EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file is renamed over the real one";
  Store::SetMedium(MakeMemoryStore());
  Store::SetMedium(MakeFileStore(path));
  EXPECT_EQ(Store::GetInt("Stage"), 3);
  EXPECT_FLOAT_EQ(Store::GetFloat("Score"), 120.5f);
  EXPECT_TRUE(Store::HasKey("Score"));
}

TEST_F(StoreTest, TheFileHasTheDocumentedShape) {
  Store::SetMedium(MakeFileStore(path));
  Store::SetInt("BGM", 1);
  Store::SetFloat("Score", 2.5f);
  Store::Flush();
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"int\""), std::string::npos);
  EXPECT_NE(text.find("\"BGM\": 1"), std::string::npos);
  EXPECT_NE(text.find("\"float\""), std::string::npos);
}

TEST_F(StoreTest, DamagedFileReadsEmptyIsLoggedAndKeptAside) {
  const char* damaged[] = {
      "not json at all",
      "[1, 2, 3]",
      "{\"int\": [1]}",
      "{\"int\": {\"Stage\": \"three\"}}",
      "{\"int\": {\"Stage\": 1.5}}",
      "{\"float\": {\"Score\": true}}",
      "{\"other\": {}}",
      "{\"int\": {\"Stage\": 3}",
      "{\"int\": {\"Stage\": 99999999999}}",
      "{\"int\": {\"Stage\": 18446744073709551615}}",
      "{\"int\": {\"Stage\": 1}, \"float\": {\"Score\": 1e300}}",
  };
  for (const char* text : damaged) {
    fs::remove(path + ".bad");
    Write(text);
    Log::ClearBuffer();
    Store::SetMedium(MakeFileStore(path));
    EXPECT_FALSE(Store::HasKey("Stage")) << text;
    EXPECT_EQ(Log::Count(path), 1) << "one line naming the file: " << text;
    ASSERT_TRUE(fs::exists(path + ".bad")) << text;
    std::ifstream kept(path + ".bad");
    std::string back((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(back, text) << "nothing is silently destroyed";
    // The next flush writes a good file; the damaged one stays aside.
    Store::SetInt("Stage", 1);
    Store::Flush();
    Store::SetMedium(MakeFileStore(path));
    EXPECT_EQ(Store::GetInt("Stage"), 1);
  }
}

// The text form is shared by the file and the browser's storage.
TEST_F(StoreTest, TheTextFormReadsBackAndDamageLeavesTheDataAlone) {
  StoreData d;
  d.ints = {{"Stage", 7}, {"BGM", 0}, {"Neg", -2147483647 - 1}};
  d.floats = {{"Score", 1234.5f}, {"Tiny", 1e-30f}};
  StoreData back;
  ASSERT_TRUE(StoreFromJson(StoreToJson(d), back));
  EXPECT_EQ(back.ints, d.ints);
  EXPECT_EQ(back.floats, d.floats);
  EXPECT_FALSE(StoreFromJson("{\"int\": {\"Stage\": 1}, \"float\": {\"Score\": \"x\"}}", back));
  EXPECT_EQ(back.ints, d.ints) << "a half-read value never reaches the caller";
  EXPECT_TRUE(StoreFromJson("{}", back));
  EXPECT_TRUE(back.ints.empty() && back.floats.empty());
}

TEST_F(StoreTest, AnIntAndAFloatUnderOneKeyDoNotBothStay) {
  Store::SetMedium(MakeMemoryStore());
  Store::SetInt("K", 2);
  Store::SetFloat("K", 1.5f);
  EXPECT_EQ(Store::GetInt("K"), 0);
  EXPECT_FLOAT_EQ(Store::GetFloat("K"), 1.5f);
}

}  // namespace
