// The browser game's address as its command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/page_command_line.h"

using sv::web::ArgsFromQuery;
using sv::web::CommandLineFromQuery;

namespace {

TEST(WebPageCommandLine, TheQueryBecomesTheGamesOwnOptions) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* query;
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
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.seconds, 20);
  EXPECT_EQ(o.scene, "GameScene");

  for (const char* bad : {"?autoplay&seed=-1", "?seconds=inf", "?scene=Credits", "?seed="}) {
    CommandLine d;
    const std::string note = CommandLineFromQuery(bad, d);
    EXPECT_NE(note.find("playing as usual"), std::string::npos) << bad << ": " << note;
    EXPECT_FALSE(d.autoplay) << bad;
    EXPECT_FALSE(d.seed.has_value()) << bad;
    EXPECT_EQ(d.scene, "Title") << bad;
  }

  CommandLine t;
  const std::string note = CommandLineFromQuery("?fbclid=abc&autoplay", t);
  EXPECT_TRUE(t.autoplay);
  EXPECT_NE(note.find("fbclid"), std::string::npos) << note;
}

}  // namespace
