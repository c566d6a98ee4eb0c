// The game's boot on a thread of its own while the desktop game starts SDL:
// what it made is there once joined, what it threw comes out of the join,
// and the numbers it reads are read the "C" way even while the process's
// locale is one that writes a decimal comma (SDL sets the locale from the
// environment for a moment while it starts).
#include <gtest/gtest.h>

#include <locale.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "backends/desktop/boot_worker.h"

namespace sv::desktop {
namespace {

TEST(BootWorker, WhatTheBootMadeIsThereOnceJoined) {
  std::string made;
  BootWorker boot([&] { made = "booted"; });
  boot.Join();
  EXPECT_EQ(made, "booted");
  boot.Join();  // a second join returns at once
}

TEST(BootWorker, WhatTheBootThrewComesOutOfTheJoin) {
  BootWorker boot([] { throw std::runtime_error("no scene"); });
  try {
    boot.Join();
    FAIL() << "the join did not throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no scene");
  }
}

// A German locale built into a folder of the test's own (the system may have
// none installed); empty when it cannot be made.
std::string MakeGermanLocale(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::string cmd =
      "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return "";  // 1: warnings only
  setenv("LOCPATH", dir.c_str(), 1);
  return setlocale(LC_ALL, "de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

TEST(BootWorker, ReadsNumbersTheCWayWhileTheProcessLocaleWritesCommas) {
  const auto dir = std::filesystem::temp_directory_path() / ("starveil-locale-" + std::to_string(getpid()));
  const std::string german = MakeGermanLocale(dir);
  if (german.empty()) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no German locale could be made here (localedef)";
  }
  // The fault this guards against, shown on the main thread: "0.5" is 0 there.
  EXPECT_EQ(std::strtof("0.5", nullptr), 0.0f);
  float read = -1;
  BootWorker boot([&] { read = std::strtof("0.5", nullptr); });
  boot.Join();
  setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(read, 0.5f);
}

}  // namespace
}  // namespace sv::desktop
