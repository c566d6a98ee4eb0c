// A scratch folder for the tests of the store's file, removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"
#include "support/harness.h"

namespace svtest {

namespace fs = std::filesystem;

// Gives the store's file tests a folder of their own and the means to look at it byte by byte. A
// test writes a starting file with Write or WriteBytes, points sv::Store at path, and then
// compares ReadBytes and Tree with what it expects. SetUp and TearDown both go through Clean, so
// leftovers of a broken run do not reach the next one.
inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Makes missing parent folders and replaces what the file held. The stream is a temporary, so the
// bytes are flushed and the file closed before the function returns.
inline void WriteBytes(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every name in a folder tree, with what it is: to see that nothing was added,
// moved or replaced.
inline std::vector<std::string> Tree(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The status of the entry itself is taken, not of what a link points to, so links are listed
    // as links, even broken ones. A file "sub/save.json" holding "damaged" gives "sub/save.json:
    // file of 7"; only the size is noted, so contents need ReadBytes.
    auto type = it->symlink_status().type();
    std::string what = type == fs::file_type::symlink     ? "link to " + fs::read_symlink(it->path()).string()
                       : type == fs::file_type::directory ? "folder"
                       : type == fs::file_type::fifo      ? "pipe"
                       : type == fs::file_type::regular   ? "file of " + std::to_string(it->file_size())
                                                          : "other";
    out.push_back(it->path().lexically_relative(dir).string() + ": " + what);
  }
  // Folders are walked in no fixed order, and two listings can be compared only once sorted.
  std::sort(out.begin(), out.end());
  return out;
}

class StoreFileTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::string path;
  void SetUp() override {
    ResetEngine();
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("starveil_store_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Clean();
    fs::create_directories(dir);
    // The folder "sub" is not made here, so a test that saves without creating it also relies on
    // the store to do so.
    path = (dir / "sub" / "save.json").string();
  }
  void TearDown() override {
    sv::Store::SetMedium(sv::MakeMemoryStore());
    Clean();
  }
  // The walk enters a folder only when it moves on, so rights added to the folder at hand come in
  // time to list it. Errors are ignored, because the folder may not exist yet.
  void Clean() {
    std::error_code ec;
    // A test may leave read-only folders behind; open them up before removing.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->symlink_status().type() == fs::file_type::directory)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  void Write(std::string_view bytes) { WriteBytes(path, bytes); }
};

}  // namespace svtest
