// The browser game's address as its command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/page_command_line.h"

using sv::web::ArgsFromQuery;
using sv::web::CommandLineFromQuery;
using sv::web::IsSitePath;

namespace {

// Each row checks two outputs of one call: the option words returned and the words set aside. An
// on/off option turns on for no value, "1" or "true", and vanishes silently for "0" or "false".
// Anything else is set aside whole, as "autoplay=maybe", while an unknown name is set aside
// without its value.
TEST(WebPageCommandLine, TheQueryBecomesTheGamesOwnOptions) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* query;
    // Words keep the order of the address. An option with a value takes two words, so "seed=7"
    // gives "--seed", "7", and a missing value still gives an empty second word.
    Words args, ignored;
  } cases[] = {
      {"", {}, {}},
      {"?", {}, {}},
      {"?autoplay", {"--autoplay"}, {}},
      {"autoplay&seed=7", {"--autoplay", "--seed", "7"}, {}},
      {"?autoplay=1&report=true", {"--autoplay", "--report"}, {}},
      {"?autoplay=0&report=false", {}, {}},
      {"?autoplay=maybe", {}, {"autoplay=maybe"}},
      {"?scene=Game%53cene&seconds=2.5", {"--scene", "GameScene", "--seconds", "2.5"}, {}},
      {"?seed=", {"--seed", ""}, {}},
      {"?seed", {"--seed", ""}, {}},
      {"?utm_source=feed&&seed=3&store=/x&headless", {"--seed", "3"}, {"utm_source", "store", "headless"}},
      {"?ads=none&x=%zz", {"--ads", "none"}, {"x"}},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so words set aside by an earlier row cannot reach this comparison.
    Words ignored;
    EXPECT_EQ(ArgsFromQuery(c.query, &ignored), c.args) << c.query;
    EXPECT_EQ(ignored, c.ignored) << c.query;
  }
}

TEST(WebPageCommandLine, GoodValuesAreTakenAndABadOneLeavesTheGameAsUsual) {
  CommandLine o;
  EXPECT_EQ(CommandLineFromQuery("?autoplay&seed=42&seconds=20&report&scene=GameScene", o), "");
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.report);
  // ASSERT stops the test here if the seed is empty, because the next check dereferences it.
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.seconds, 20);
  EXPECT_EQ(o.scene, "GameScene");

  // One bad value drops the whole address: "autoplay" is fine in the first query, yet it must stay
  // off because the seed is -1.
  for (const char* bad : {"?autoplay&seed=-1", "?seconds=inf", "?scene=Credits", "?seed="}) {
    CommandLine d;
    const std::string note = CommandLineFromQuery(bad, d);
    EXPECT_NE(note.find("playing as usual"), std::string::npos) << bad << ": " << note;
    EXPECT_FALSE(d.autoplay) << bad;
    EXPECT_FALSE(d.seed.has_value()) << bad;
    EXPECT_EQ(d.scene, "Title") << bad;
  }

  CommandLine t;
  // An unknown name is only mentioned in the note. Unlike a bad value, it does not undo the
  // options beside it.
  const std::string note = CommandLineFromQuery("?fbclid=abc&autoplay", t);
  EXPECT_TRUE(t.autoplay);
  EXPECT_NE(note.find("fbclid"), std::string::npos) << note;
}

// The replay's name comes from whoever made the link: only a file of the
// page's own site is fetched.
TEST(WebPageCommandLine, AReplayIsFetchedOnlyFromThePagesOwnSite) {
  struct Case {
    const char* path;
    bool fetched;
  } cases[] = {
      {"boss.replay", true},
      {"replays/boss_beams.replay", true},
      {"a/b-c/D.9", true},
      {"..replay", true},  // a name, not the folder above
      {"", false},
      {"/replays/boss.replay", false},            // this host's root, not the page's folder
      {"//evil.example/boss.replay", false},      // another host
      {"https://evil.example/boss.replay", false},
      {"javascript:alert(1)", false},
      {"data:text/plain,x", false},
      {"../secret.replay", false},
      {"replays/../../secret.replay", false},
      {"replays/./boss.replay", false},
      {"replays//boss.replay", false},
      {"replays/", false},
      {"%2e%2e/secret.replay", false},  // read as ".." by the browser's URL parser
      {"replays\\..\\x", false},
      {"boss.replay?x=1", false},
      {"boss.replay#top", false},
      {"boss replay", false},
      {"bo\nss", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSitePath(c.path), c.fetched) << c.path;
  // The length limit is inclusive. Every character here is allowed, so only the length decides
  // between 200 and 201.
  EXPECT_TRUE(IsSitePath(std::string(200, 'a')));
  EXPECT_FALSE(IsSitePath(std::string(201, 'a')));
}

TEST(WebPageCommandLine, ARefusedReplayCostsOneLineAndTheRestOfTheAddressStillCounts) {
  CommandLine o;
  EXPECT_EQ(CommandLineFromQuery("?replay=replays/boss.replay&report", o), "");
  EXPECT_EQ(o.replay, "replays/boss.replay");
  EXPECT_TRUE(o.report);

  // (Unescaped first, so "%2F%2F" is "//" and is refused as such.)
  for (const char* query : {"?replay=%2F%2Fevil.example%2Fx.replay&report", "?report&replay=..%2Fx.replay",
                            "?replay=ok.replay&replay=https://evil.example/x"}) {
    CommandLine r;
    const std::string note = CommandLineFromQuery(query, r);
    EXPECT_NE(note.find("does not fetch"), std::string::npos) << query << ": " << note;
    EXPECT_NE(note.find("playing as usual"), std::string::npos) << query << ": " << note;
    // Reads as "if the query asks for a report, it is on". The third query has no "report", so it
    // passes without testing anything.
    EXPECT_TRUE(r.report || std::string(query).find("report") == std::string::npos) << query;
    // A refused second replay does not clear an accepted first one, so the third query keeps
    // "ok.replay". The other two leave the name empty.
    EXPECT_EQ(r.replay, std::string(query).find("ok.replay") != std::string::npos ? "ok.replay" : "") << query;
  }

  // A replay brings its own player and seed, as on the command line.
  CommandLine a;
  // Both options are valid alone. Together they are refused, and neither may be left set.
  const std::string note = CommandLineFromQuery("?replay=boss.replay&autoplay", a);
  EXPECT_NE(note.find("cannot go with it"), std::string::npos) << note;
  EXPECT_TRUE(a.replay.empty());
  EXPECT_FALSE(a.autoplay);
}

TEST(WebPageCommandLine, WhatThePageCannotUseIsToldInOneLine) {
  // Here "%0A" unescapes to a line feed and reaches the note by three routes: a refused replay
  // name, a bad seed and an unknown option name.
  for (const char* query : {"?replay=a%0Ab%0D&report", "?seed=1%0A2", "?x%0Ay=1"}) {
    CommandLine o;
    const std::string note = CommandLineFromQuery(query, o);
    EXPECT_FALSE(note.empty()) << query;
    EXPECT_EQ(note.find_first_of("\n\r"), std::string::npos) << query << ": " << note;
    // The literal is the four characters \x0a, so the line feed must show as visible text and not
    // merely be dropped.
    EXPECT_NE(note.find("\\x0a"), std::string::npos) << query << ": " << note;
  }
}

}  // namespace
