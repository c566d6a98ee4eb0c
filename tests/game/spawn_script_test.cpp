// Reading spawn scripts, and what a damaged one does to its stage.
#include <fstream>
#include <set>
#include <sstream>

#include "director/spawn_script.h"
#include "game/game_fixture.h"
#include "platform/log.h"

namespace svtest {
namespace {

// A small letter table for the reader: two small ships and a boss.
const SpawnLetters kLetters({"S", "M", "B"}, "Z", 2);

// A final line ending does not open an empty fourth line, and a carriage return followed by a line
// feed counts as one break; otherwise these cases would fail with an empty line. The second case
// also ends without any line break.
TEST(SpawnScriptReading, TakesEveryLineEndingAndIgnoresFieldsAfterTheThird) {
  struct Case { const char* what; const char* text; };
  for (Case c : {Case{"line feeds", "0.5,S,2\n2,l,8\n1,B,2\n"},
                 Case{"carriage returns", "0.5,S,2\r2,l,8\r1,B,2"},
                 Case{"both", "0.5,S,2\r\n2,l,8\r\n1,B,2\r\n"},
                 Case{"extra fields", "0.5,S,2,fast,x\n2,l,8,\n1,B,2,9\n"}}) {
    SpawnScriptResult r = ParseSpawnScript(c.text, kLetters);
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
  // A delay needs digits on both sides of its point, so "1." and "-1" are refused. The
  // fourteen-digit point number does not fit a 32-bit int and must still be reported as out of
  // range, not wrap into a valid point. A script without a boss is blamed on its last line, here
  // 2.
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
    SpawnScriptResult r = ParseSpawnScript(c.text, kLetters);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    // Matched as a part of the message, so the wording around it can change without breaking the
    // test.
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.text << " -> " << r.problem;
  }
}

class ShippedScripts : public GameTest {};

TEST_F(ShippedScripts, AreSoundAndUseEveryKind) {
  Boot();
  const SpawnLetters& table = gm().spawnLetters();
  std::set<std::string> letters;
  for (int i = 0; i < 10; ++i) {
    // The files count from 0, so "stage 0" is the one shown to the player as STAGE 1. Binary mode
    // hands the parser the line endings as they are stored.
    std::ifstream in(std::string(STARVEIL_SOURCE_RESOURCES) + "/text/stage " + std::to_string(i) + ".txt",
                     std::ios::binary);
    ASSERT_TRUE(in) << i;
    std::stringstream text;
    text << in.rdbuf();
    SpawnScriptResult r = ParseSpawnScript(text.str(), table);
    // An ASSERT, since back() below must not be called on an empty list.
    ASSERT_TRUE(r.ok) << "stage " << i << " line " << r.line << ": " << r.problem;
    // Warnings come from delays cut to an hour, so a shipped script may not hold one.
    EXPECT_TRUE(r.warnings.empty()) << "stage " << i;
    EXPECT_TRUE(table.IsBossLetter(r.entries.back().type)) << "stage " << i << " ends with its boss";
    EXPECT_NE(r.entries.back().type, table.stationLetter());
    for (const Spawn& s : r.entries) letters.insert(s.type);
  }
  // Together the ten scripts must use each of the 16 letters at least once; a letter added to the
  // table needs this count raised and a place in a script.
  ASSERT_EQ(table.letters().size(), 16u);
  for (const std::string& l : table.letters()) EXPECT_TRUE(letters.count(l)) << l;
}

// A delay too long to be meant is cut to an hour, with a note for the log; a
// delay in another notation than digits and a point is refused.
TEST(SpawnScriptReading, CutsADelayLongerThanAnHour) {
  // Sixty nines lie far beyond the largest float, about 3.4e38, yet must be read as 3600 and not
  // as infinity or an error.
  const std::string sixty(60, '9');
  struct Case { std::string delay; bool ok; float read; bool noted; };
  // The limit itself passes without a note: 3600 is kept silently, while 3600.5 is cut to 3600 and
  // noted.
  for (const Case& c : {Case{"3600", true, 3600, false}, Case{"3600.5", true, 3600, true},
                        Case{"100000", true, 3600, true}, Case{sixty, true, 3600, true},
                        Case{sixty + ".5", true, 3600, true}, Case{"1e39", false, 0, false},
                        Case{"inf", false, 0, false}, Case{"nan", false, 0, false}}) {
    SpawnScriptResult r = ParseSpawnScript("1,S,2\n" + c.delay + ",M,2\n1,B,2\n", kLetters);
    ASSERT_EQ(r.ok, c.ok) << c.delay << ": " << r.problem;
    if (!c.ok) {
      EXPECT_EQ(r.line, 2) << c.delay;
      EXPECT_NE(r.problem.find("not a number"), std::string::npos) << c.delay;
      continue;
    }
    EXPECT_EQ(r.entries[1].delay, c.read) << c.delay;
    ASSERT_EQ(r.warnings.size(), c.noted ? 1u : 0u) << c.delay;
    if (c.noted) {
      // rfind with position 0 can match only at the start, so this checks that the warning begins
      // with the line and the delay.
      EXPECT_EQ(r.warnings[0].rfind("line 2: delay ", 0), 0u) << r.warnings[0];
      EXPECT_NE(r.warnings[0].find("waiting 3600 s"), std::string::npos) << r.warnings[0];
    }
  }
}

TEST_F(ShippedScripts, ACutDelayIsLoggedAndTheStageKeepsItsScript) {
  // Replaces the first stage's script. The sixty sevens also show that the log quotes only the
  // beginning of an overlong delay, followed by dots.
  std::map<std::string, std::string> scripts{{"stage 0", "0.5,S,2\n" + std::string(60, '7') + ",M,1\n1,B,2\n"}};
  Boot({}, 7, &scripts);
  EXPECT_EQ(sv::Log::Count("Spawn script \"stage 0\" line 2: delay 777777777777777777777777... is longer than "
                           "3600 s; waiting 3600 s"),
            1);
  // This line is logged when a stage is generated, so its absence shows that cutting a delay does
  // not discard the script.
  EXPECT_FALSE(sv::Log::Contains("Random Spawn!!!"));
  ASSERT_EQ(gm().spawnList.size(), 3u);
  EXPECT_EQ(gm().spawnList[1].delay, 3600);
  RunSeconds(4);  // the first entry comes, the second waits its hour
  EXPECT_EQ(gm().spawnIndex, 1);
  EXPECT_EQ(gm().maxSpawnDelay, 3600);
}

// A damaged script: the stage is played with a generated one.
struct BadScript {
  // Becomes the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  // False leaves "stage 0" out of the map altogether, which must be logged differently from a
  // script that exists but is empty.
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
  // Counts the log lines that quote the stage's name; each must also carry the expected problem,
  // so a second, vaguer message would fail too.
  int lines = 0;
  for (const std::string& l : sv::Log::Buffer())
    if (l.find("\"stage 0\"") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.find(c.logged), std::string::npos) << l;
    }
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(sv::Log::Contains("Random Spawn!!!"));
  // The damaged scripts have three lines at most, so 51 entries can only come from the generator;
  // no readable part of the script is kept.
  ASSERT_EQ(gm().spawnList.size(), 51u);
  EXPECT_NE(gm().spawnList.back().type, "Z");  // stage 1 never brings the station
  EXPECT_EQ(gm().countFastSpawn, 0);
  // The generated stage plays: the clock arms once and releases entries.
  RunSeconds(8);
  EXPECT_TRUE(gm().spawnReady);
  EXPECT_GT(gm().spawnIndex, 0);
}

// In the delay case the bad line follows the boss entry, and the script is still refused: reading
// does not stop at the boss.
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
