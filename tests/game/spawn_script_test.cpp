// Reading spawn scripts, and what a damaged one does to its stage.
#include <fstream>
#include <set>
#include <sstream>

#include "director/spawn_script.h"
#include "game/game_fixture.h"
#include "platform/log.h"

namespace svtest {
namespace {

TEST(SpawnScriptReading, TakesEveryLineEndingAndIgnoresFieldsAfterTheThird) {
  struct Case { const char* what; const char* text; };
  for (Case c : {Case{"line feeds", "0.5,S,2\n2,l,8\n1,B,2\n"},
                 Case{"carriage returns", "0.5,S,2\r2,l,8\r1,B,2"},
                 Case{"both", "0.5,S,2\r\n2,l,8\r\n1,B,2\r\n"},
                 Case{"extra fields", "0.5,S,2,fast,x\n2,l,8,\n1,B,2,9\n"}}) {
    SpawnScriptResult r = ParseSpawnScript(c.text);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.problem;
    ASSERT_EQ(r.entries.size(), 3u) << c.what;
    EXPECT_FLOAT_EQ(r.entries[0].delay, 0.5f);
    EXPECT_EQ(r.entries[0].type, "S");
    EXPECT_EQ(r.entries[0].point, 2);
    EXPECT_EQ(r.entries[1].delay, 2);
    EXPECT_EQ(r.entries[1].type, "l");  // taken as written; it spawns "Enemy0"
    EXPECT_EQ(r.entries[1].point, 8);
    EXPECT_EQ(r.entries[2].type, "B");
  }
}

TEST(SpawnScriptReading, NamesTheLineAndTheProblem) {
  struct Case { const char* text; int line; const char* problem; };
  for (Case c : {Case{"", 1, "empty"},
                 Case{"1,S,2\n\n1,B,2\n", 2, "empty line"},
                 Case{"1,S,2\n1,B,2\n\n", 3, "empty line"},
                 Case{"1,S\n1,B,2\n", 1, "fewer than three fields"},
                 Case{"1,S,2\nfast,S,2\n1,B,2\n", 2, "not a number"},
                 Case{"1,S,2\n-1,S,2\n1,B,2\n", 2, "not a number"},
                 Case{"1,S,2\n1.,S,2\n1,B,2\n", 2, "not a number"},
                 Case{"1,S,x\n1,B,2\n", 1, "not a whole number"},
                 Case{"1,S,2.5\n1,B,2\n", 1, "not a whole number"},
                 Case{"1,S,9\n1,B,2\n", 1, "outside 0-8"},
                 Case{"1,S,99999999999999\n1,B,2\n", 1, "outside 0-8"},
                 Case{"1,S,2\n1,M,3\n", 2, "no boss"}}) {
    SpawnScriptResult r = ParseSpawnScript(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.text << " -> " << r.problem;
  }
}

TEST(SpawnScriptReading, TheShippedScriptsAreSoundAndUseEveryKind) {
  std::set<std::string> letters;
  for (int i = 0; i < 10; ++i) {
    std::ifstream in(std::string(STARVEIL_SOURCE_RESOURCES) + "/text/stage " + std::to_string(i) + ".txt",
                     std::ios::binary);
    ASSERT_TRUE(in) << i;
    std::stringstream text;
    text << in.rdbuf();
    SpawnScriptResult r = ParseSpawnScript(text.str());
    ASSERT_TRUE(r.ok) << "stage " << i << " line " << r.line << ": " << r.problem;
    EXPECT_TRUE(IsBossLetter(r.entries.back().type)) << "stage " << i << " ends with its boss";
    EXPECT_NE(r.entries.back().type, "Z");
    for (const Spawn& s : r.entries) letters.insert(s.type);
  }
  for (const char* l : {"L", "M", "S", "N", "O", "P", "Q", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
    EXPECT_TRUE(letters.count(l)) << l;
}

// A damaged script: the stage is played with a generated one.
struct BadScript {
  const char* what;
  bool present;
  const char* text;
  const char* logged;  // part of the one log line
};

class DamagedScript : public GameTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(DamagedScript, IsLoggedOnceAndTheStageIsGenerated) {
  const BadScript& c = GetParam();
  std::map<std::string, std::string> scripts;
  if (c.present) scripts["stage 0"] = c.text;
  Boot({}, 7, &scripts);
  int lines = 0;
  for (const std::string& l : sv::Log::Buffer())
    if (l.find("\"stage 0\"") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.find(c.logged), std::string::npos) << l;
    }
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(sv::Log::Contains("Random Spawn!!!"));
  ASSERT_EQ(gm().spawnList.size(), 51u);
  EXPECT_NE(gm().spawnList.back().type, "Z");  // stage 1 never brings the station
  EXPECT_EQ(gm().countFastSpawn, 0);
  // The generated stage plays: the clock arms once and releases entries.
  RunSeconds(8);
  EXPECT_TRUE(gm().spawnReady);
  EXPECT_GT(gm().spawnIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedScript,
    ::testing::Values(BadScript{"missing", false, "", "missing"},
                      BadScript{"empty", true, "", "line 1"},
                      BadScript{"empty_line", true, "1,S,2\n\n1,B,2\n", "line 2"},
                      BadScript{"two_fields", true, "1,S,2\n1,S\n1,B,2\n", "line 2"},
                      BadScript{"delay_not_a_number", true, "1,S,2\n1,B,2\nsoon,S,2\n", "line 3"},
                      BadScript{"point_not_a_number", true, "1,S,left\n1,B,2\n", "line 1"},
                      BadScript{"point_outside", true, "1,S,2\n1,S,12\n1,B,2\n", "outside 0-8"},
                      BadScript{"no_boss", true, "1,S,2\n1,M,3\n", "no boss"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace svtest
