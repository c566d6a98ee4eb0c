// The game leaves Xlib's compose table empty unless the player named one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/desktop/no_compose_table.h"

namespace sv::desktop {
namespace {

TEST(ComposeTable, EmptyFileNamedOnlyWhenThePlayerNamedNone) {
  struct Case {
    const char* players;  // XCOMPOSEFILE before the game starts; null: unset
    bool set;
    std::string after;
  } cases[] = {{nullptr, true, "/dev/null"}, {"/home/someone/.XCompose", false, "/home/someone/.XCompose"}};
  for (const Case& c : cases) {
    if (c.players) setenv("XCOMPOSEFILE", c.players, 1);
    else unsetenv("XCOMPOSEFILE");
    EXPECT_EQ(LeaveComposeTableEmpty(), c.set) << (c.players ? c.players : "(unset)");
    const char* now = std::getenv("XCOMPOSEFILE");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, c.after);
  }
  unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace sv::desktop
