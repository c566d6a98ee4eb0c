// The command line: every numeric flag takes plain numbers in its range and
// refuses blanks, signs, other notations, "inf", "nan" and overflow.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/command_line.h"

namespace {

// Checks the command-line parser by its three outputs: the result code, the filled-in options and
// the message. The tests go through one helper that puts a program name in front of the flags, so
// each test lists only what a user would type. Accepted input is judged by the option fields,
// refused input by the result code and mostly by the message too. Nearly every parse gets a fresh
// options object, so a value left by an earlier parse can't make a later check pass.
CommandLineResult Parse(std::vector<const char*> args, CommandLine& o, std::string& message) {
  args.insert(args.begin(), "starveil");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, message);
}

// The values sit on the edges of their ranges: the seed is 2^64 - 1, the largest 64-bit unsigned
// number, and 64 and 16384 are the smallest and largest sizes taken. "064" must come out as 64, so
// a leading zero doesn't mean octal, which would give 52.
TEST(CommandLine, TakesPlainNumbersInRange) {
  CommandLine o;
  std::string message;
  ASSERT_EQ(Parse({"--headless", "--seconds", "2.5", "--seed", "18446744073709551615", "--width", "064", "--height",
                   "16384", "--report"},
                  o, message),
            CommandLineResult::Run)
      << message;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.report);
  EXPECT_EQ(o.seconds, 2.5);
  // The seed may be absent, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(o.seed);
  EXPECT_EQ(*o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.width, 64);
  EXPECT_EQ(o.height, 16384);
  CommandLine p;
  ASSERT_EQ(Parse({"--seconds", "10000000", "--seed", "0"}, p, message), CommandLineResult::Run) << message;
  EXPECT_EQ(p.seconds, 1e7);
  EXPECT_EQ(*p.seed, 0u);
}

TEST(CommandLine, RefusesEveryOtherNumber) {
  // "1.0" is only in the second list, because seconds may have a fraction. "0" is only in this
  // one, because it is a valid seed and the second list is also fed to --seed.
  const std::vector<const char*> seconds = {"nan", "NaN", "inf", "-inf", "infinity", " 5", "5 ", "+5", "-5", "0",
                                            "0.0", "1e3", "0x10", "5.", ".5", "1.2.3", "", "10000000.5", "1e400"};
  const std::vector<const char*> whole = {" -1", "-1", "+1", " 1", "1 ", "1.0", "1e3", "0x10", "nan", "inf", "",
                                          "18446744073709551616", "99999999999999999999999999"};
  struct Case { const char* flag; const std::vector<const char*>* values; };
  for (Case c : {Case{"--seconds", &seconds}, Case{"--seed", &whole}, Case{"--width", &whole},
                 Case{"--height", &whole}, Case{"--until-stage", &whole}}) {
    for (const char* v : *c.values) {
      CommandLine o;
      std::string message;
      EXPECT_EQ(Parse({"--headless", c.flag, v}, o, message), CommandLineResult::Bad) << c.flag << " \"" << v << "\"";
      // rfind from position 0 can match only at the start, so the message must begin with the
      // flag's own name.
      EXPECT_EQ(message.rfind(c.flag, 0), 0u) << message;
      // With the quotes included, an empty value still has to show up, as "".
      EXPECT_NE(message.find(std::string("\"") + v + "\""), std::string::npos) << message;
    }
  }
  // Sizes outside the window's range, stages that are none.
  for (const char* v : {"63", "16385", "0"}) {
    CommandLine o;
    std::string message;
    EXPECT_EQ(Parse({"--width", v}, o, message), CommandLineResult::Bad) << v;
  }
  // Both are well-formed whole numbers, so only the range check can refuse them.
  for (const char* v : {"0", "1000001"}) {
    CommandLine o;
    std::string message;
    EXPECT_EQ(Parse({"--until-stage", v}, o, message), CommandLineResult::Bad) << v;
  }
  CommandLine o;
  std::string message;
  ASSERT_EQ(Parse({"--headless", "--until-stage", "200"}, o, message), CommandLineResult::Run) << message;
  EXPECT_EQ(o.untilStage, 200);
}

TEST(CommandLine, NamesAMissingValueOrAnUnknownFlag) {
  struct Case { std::vector<const char*> args; const char* message; };
  for (const Case& c : {Case{{"--seconds"}, "--seconds needs a value"}, Case{{"--seed"}, "--seed needs a value"},
                        Case{{"--store", ""}, "--store needs a path"},
                        Case{{"--resources", ""}, "--resources needs a folder"},
                        Case{{"--bogus"}, "unknown option \"--bogus\""}}) {
    CommandLine o;
    std::string message;
    EXPECT_EQ(Parse(c.args, o, message), CommandLineResult::Bad) << c.message;
    EXPECT_EQ(message, c.message);
  }
  CommandLine o;
  std::string message;
  // Help is the result even though an unknown flag follows it.
  EXPECT_EQ(Parse({"--seed", "5", "--help", "--bogus"}, o, message), CommandLineResult::Help);
  EXPECT_EQ(Parse({"--version"}, o, message), CommandLineResult::Version);
}

TEST(CommandLine, StartsInTheTitleUnlessAnotherSceneIsNamed) {
  CommandLine o;
  std::string message;
  ASSERT_EQ(Parse({}, o, message), CommandLineResult::Run);
  EXPECT_EQ(o.scene, "Title");
  EXPECT_FALSE(o.verbose);
  for (const char* scene : {"Title", "GameScene", "EndScene"}) {
    CommandLine c;
    ASSERT_EQ(Parse({"--scene", scene, "--verbose"}, c, message), CommandLineResult::Run) << message;
    EXPECT_EQ(c.scene, scene);
    EXPECT_TRUE(c.verbose);
  }
  // Names match exactly: another case, a shortened name, an empty one or a trailing space is
  // refused.
  for (const char* bad : {"title", "Game", "", "EndScene "}) {
    CommandLine c;
    EXPECT_EQ(Parse({"--scene", bad}, c, message), CommandLineResult::Bad) << bad;
    EXPECT_EQ(message, std::string("--scene must be \"Title\", \"GameScene\" or \"EndScene\", not \"") + bad + "\"");
  }
  // A flag with nothing after it gets a different message from one followed by an empty string,
  // which counts as a wrong name.
  CommandLine c;
  EXPECT_EQ(Parse({"--scene"}, c, message), CommandLineResult::Bad);
  EXPECT_EQ(message, "--scene needs a value");
}

TEST(CommandLine, LetsTheAutomaticChoiceOfRendererBeOverruled) {
  CommandLine o;
  std::string message;
  ASSERT_EQ(Parse({}, o, message), CommandLineResult::Run);
  EXPECT_EQ(o.renderer, "auto");
  for (const char* renderer : {"auto", "gl", "software"}) {
    CommandLine c;
    ASSERT_EQ(Parse({"--renderer", renderer}, c, message), CommandLineResult::Run) << message;
    EXPECT_EQ(c.renderer, renderer);
  }
  // The empty string is refused too and doesn't fall back to "auto", which applies when the flag
  // is left out.
  for (const char* bad : {"GL", "cpu", "", "software "}) {
    CommandLine c;
    EXPECT_EQ(Parse({"--renderer", bad}, c, message), CommandLineResult::Bad) << bad;
    EXPECT_EQ(message, std::string("--renderer must be \"auto\", \"gl\" or \"software\", not \"") + bad + "\"");
  }
}

}  // namespace
