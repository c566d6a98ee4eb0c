// The key-value store and the text of its file.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/store.h"
#include "platform/store_fixture.h"

using namespace sv;

namespace svtest {
namespace {

// Checks the store's values and its file against each other: set, flush, drop what is in memory,
// load again and compare. Other tests start from a hand-written file and look at what is accepted,
// what is kept aside and what is written back. The fixture supplies the path and a cleared folder,
// and the log buffer serves as the witness, since good files must leave it empty and a damaged one
// adds exactly one line.
class StoreTest : public StoreFileTest {};

TEST_F(StoreTest, MissingKeysReadZeroAndValuesSurviveARestart) {
  Store::SetMedium(MakeFileStore(path));  // no file: a first run
  EXPECT_FALSE(Store::HasKey("Stage"));
  EXPECT_EQ(Store::GetInt("Stage"), 0);
  EXPECT_EQ(Store::GetFloat("Score"), 0.f);
  Store::SetInt("Stage", 3);
  Store::SetFloat("Score", 120.5f);
  Store::Flush();
  // The listing must hold this one name, so a temporary file left behind by the save would fail
  // the test.
  EXPECT_EQ(Tree(dir / "sub"), std::vector<std::string>{"save.json: file of " + std::to_string(fs::file_size(path))})
      << "the temporary file is renamed over the real one";
  // An empty memory store in between makes sure the values that follow are read from the file and
  // not left over from before.
  Store::SetMedium(MakeMemoryStore());
  Store::SetMedium(MakeFileStore(path));
  EXPECT_EQ(Store::GetInt("Stage"), 3);
  EXPECT_FLOAT_EQ(Store::GetFloat("Score"), 120.5f);
  EXPECT_TRUE(Store::HasKey("Score"));
  EXPECT_EQ(Log::Buffer().size(), 0u);
}

TEST_F(StoreTest, EveryValueTheStoreHoldsComesBackFromTheFileTheSame) {
  // The extremes of float, its smallest subnormal, negative zero and fractions that need enough
  // digits to come back exactly. 16777217 is 2^24 + 1, which a float cannot hold, so the value
  // stored is already 16777216.
  const float floats[] = {FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(), -0.0f, 0.1f,
                          1.0f / 3.0f, 16777217.0f, 120.5f};
  const int ints[] = {INT_MAX, INT_MIN, 0, -1};
  // Ints and floats get different letters, F0 and I0 for example, because one key cannot hold both
  // kinds.
  auto key = [](char kind, size_t i) { return std::string(1, kind).append(std::to_string(i)); };
  Store::SetMedium(MakeFileStore(path));
  for (size_t i = 0; i < std::size(floats); ++i) Store::SetFloat(key('F', i), floats[i]);
  for (size_t i = 0; i < std::size(ints); ++i) Store::SetInt(key('I', i), ints[i]);
  Store::Flush();
  Store::SetMedium(MakeMemoryStore());
  Store::SetMedium(MakeFileStore(path));
  // The message is evaluated only when the check fails, and then there is at least one line to
  // index.
  EXPECT_EQ(Log::Buffer().size(), 0u) << Log::Buffer()[0];
  for (size_t i = 0; i < std::size(floats); ++i) {
    float back = Store::GetFloat(key('F', i));
    // Compared bit by bit: -0.0f == 0.0f is true, so an ordinary comparison would miss a lost
    // sign.
    EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i] << " came back as " << back;
  }
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(Store::GetInt(key('I', i)), ints[i]);
}

TEST_F(StoreTest, TheFileHasTheDocumentedShape) {
  Store::SetMedium(MakeFileStore(path));
  Store::SetInt("BGM", 1);
  Store::SetFloat("Score", 2.5f);
  Store::Flush();
  std::string text = ReadBytes(path);
  // Looks for pieces rather than the whole text, which leaves the order of the sections and the
  // indentation open, but not the space after a colon.
  EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\"int\""), std::string::npos);
  EXPECT_NE(text.find("\"BGM\": 1"), std::string::npos);
  EXPECT_NE(text.find("\"float\""), std::string::npos);
  EXPECT_NE(text.find("\"Score\": 2.5"), std::string::npos);
}

TEST_F(StoreTest, DamagedFileReadsEmptyIsLoggedAndKeptAside) {
  using namespace std::string_literals;
  // Several rows sit at the edge of a number type. 99999999999 is above INT_MAX;
  // 18446744073709551615 is 2^64 - 1 and would turn into -1 if forced into a signed 64-bit value;
  // 1e300 fits a double but not a float, and 1e999 fits neither. The rows with a repeated key
  // guard against a parser that quietly keeps one of the two values. The NUL row needs the s
  // suffix, since a plain literal would end at the NUL when made into a string.
  const std::string damaged[] = {
      "not json at all",
      "",
      "[1, 2, 3]",
      "{\"int\": [1]}",
      "{\"int\": {\"Stage\": \"three\"}}",
      "{\"int\": {\"Stage\": 1.5}}",
      "{\"float\": {\"Score\": true}}",
      "{\"int\": {\"Stage\": 3}",
      "{\"int\": {\"Stage\": 99999999999}}",
      "{\"int\": {\"Stage\": 18446744073709551615}}",
      "{\"int\": {\"Stage\": 1}, \"float\": {\"Score\": 1e300}}",
      "{\"int\": {\"Stage\": 1}, \"float\": {\"Score\": 1e999}}",
      // Bytes after a NUL would be lost at the next save if the NUL ended the text.
      "{\"int\": {\"Stage\": 3}}\0{\"int\": {\"Stage\": 9}}"s,
      "{\"int\": {\"Stage\": 3}, \"int\": {\"Stage\": 9}}",
      "{\"int\": {\"Stage\": 3, \"Stage\": 9}}",
      "{\"int\": {\"Score\": 3}, \"float\": {\"Score\": 3.5}}",
      "{\"version\": \"two\", \"int\": {\"Stage\": 3}}",
      "{\"version\": 0, \"int\": {\"Stage\": 3}}",
      "{\"int\": {\"Stage\": 3}, \"later\": \"\xff\xfe\"}",
      "{\"int\": {\"Stage\": 3}, \"later\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
  };
  for (const std::string& text : damaged) {
    // Frees the name for this row's copy; otherwise the copy of the row before would push it on to
    // a numbered one.
    fs::remove(path + ".bad");
    Write(text);
    Log::ClearBuffer();
    Store::SetMedium(MakeFileStore(path));
    // A file is taken whole or not at all: the rows with a good Stage and a bad Score must not
    // yield the Stage either.
    EXPECT_FALSE(Store::HasKey("Stage")) << text;
    EXPECT_EQ(Log::Count(path), 1) << "one line naming the file: " << text;
    EXPECT_EQ(Log::Count("kept as " + path + ".bad"), 1) << text;
    ASSERT_TRUE(fs::exists(path + ".bad")) << text;
    EXPECT_EQ(ReadBytes(path + ".bad"), text) << "nothing is silently destroyed";
    // The next flush writes a good file; the damaged one stays aside.
    Store::SetInt("Stage", 1);
    Store::Flush();
    Store::SetMedium(MakeFileStore(path));
    EXPECT_EQ(Store::GetInt("Stage"), 1);
    // Still the one line from the first opening, so loading the repaired file added nothing.
    EXPECT_EQ(Log::Count(path), 1) << text;
  }
}

// A later game may add keys and sections; this one plays with what it knows
// and writes the rest back as it found it, so going back a version loses nothing.
TEST_F(StoreTest, ALaterVersionIsReadAndWhatItAddedIsWrittenBackUnchanged) {
  const nlohmann::json later = {
      {"ships", {"red", "blue"}}, {"note", "ünïcode \u00e9"}, {"big", 12345678901234LL}, {"none", nullptr},
      {"nested", {{"a", {{"b", {1.5, -2, true}}}}}}};
  // Version 2, an unknown section and an unknown plain value stand beside the two known sections.
  // The unknown part mixes nesting, null, non-ASCII text and an integer too large for an int, so
  // passing it through the store's own value types would change it.
  nlohmann::json file = {{"version", 2},
                         {"int", {{"Stage", 4}, {"Medals", 3}}},
                         {"float", {{"Score", 10.5}, {"Time", 0.25}}},
                         {"unlocks", later},
                         {"flag", false}};
  Write(file.dump(2));
  Store::SetMedium(MakeFileStore(path));
  EXPECT_EQ(Store::GetInt("Stage"), 4);
  EXPECT_EQ(Store::GetInt("Medals"), 3);
  EXPECT_FLOAT_EQ(Store::GetFloat("Time"), 0.25f);
  EXPECT_EQ(Log::Buffer().size(), 0u) << "a later version is not damage";
  EXPECT_FALSE(fs::exists(path + ".bad"));

  Store::SetInt("Stage", 5);
  // Placed between two sets of Stage: Medals and both floats must go, and only the 6 set
  // afterwards may be in the file.
  Store::DeleteAll();  // the game's own keys only
  Store::SetInt("Stage", 6);
  Store::Flush();
  nlohmann::json back = nlohmann::json::parse(ReadBytes(path));
  // The version stays 2 although this store writes 1 in a new file, since the later game's
  // additions are still in there.
  EXPECT_EQ(back["version"], 2);
  EXPECT_EQ(back["int"], nlohmann::json({{"Stage", 6}}));
  EXPECT_EQ(back["unlocks"], later);
  EXPECT_EQ(back["float"], nlohmann::json::object());
  EXPECT_EQ(back["flag"], false);
  // Five entries as before: version, int, float, unlocks and flag. The emptied float section stays
  // as an empty object.
  EXPECT_EQ(back.size(), 5u) << back.dump();
}

// The file has no way to hold such a number: taken, it would make the file damaged.
TEST_F(StoreTest, AnEndlessOrNaNFloatIsRefusedAndTheFileStaysGood) {
  Store::SetMedium(MakeFileStore(path));
  Store::SetFloat("Score", 5);
  Store::SetFloat("Score", INFINITY);
  Store::SetFloat("Score", NAN);
  Store::SetFloat("Other", -INFINITY);
  EXPECT_EQ(Log::Count("refuses"), 3);
  // A refused set leaves the earlier value in place, and a key that had none, such as Other, is
  // not created.
  EXPECT_EQ(Store::GetFloat("Score"), 5);
  EXPECT_FALSE(Store::HasKey("Other"));
  Store::Flush();
  Log::ClearBuffer();
  Store::SetMedium(MakeFileStore(path));
  EXPECT_EQ(Store::GetFloat("Score"), 5);
  EXPECT_EQ(Log::Buffer().size(), 0u);
}

TEST_F(StoreTest, AnIntAndAFloatUnderOneKeyDoNotBothStay) {
  Store::SetMedium(MakeMemoryStore());
  Store::SetInt("K", 2);
  Store::SetFloat("K", 1.5f);
  // The later set wins and removes the int, which then reads 0 like a missing key. If both stayed,
  // the saved file would hold one key in two sections, which counts as damage on loading.
  EXPECT_EQ(Store::GetInt("K"), 0);
  EXPECT_FLOAT_EQ(Store::GetFloat("K"), 1.5f);
}

}  // namespace
}  // namespace svtest
