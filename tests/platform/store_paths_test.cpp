// What may stand at the store's path, and what the store does with it: it reads
// only regular files, writes through links to their target, keeps every
// damaged file, and never replaces what it could not read.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/store_fixture.h"

using namespace sv;

namespace svtest {
namespace {

class StorePaths : public StoreFileTest {};

// Opens the writing end of a pipe now and then, so that a reader stuck in
// opening it comes loose instead of hanging the test.
class PipeUnblocker {
 public:
  explicit PipeUnblocker(const std::string& path)
      : t_([this, path] {
          auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          while (!stop_ && std::chrono::steady_clock::now() < end) {
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~PipeUnblocker() {
    stop_ = true;
    t_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread t_;
};

TEST_F(StorePaths, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { WriteBytes(p / "mine.txt", "the player's own"); }},
      {"a pipe",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
       }},
      {"a link to an endless device",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         fs::create_symlink("/dev/zero", p);
       }},
      {"a loop of links",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         fs::create_symlink("other.json", p);
         fs::create_symlink("save.json", p.parent_path() / "other.json");
       }},
      {"a file far larger than any save",
       [](const fs::path& p) {
         WriteBytes(p, "{\"int\": {\"Stage\": 3}}");
         fs::resize_file(p, 64u << 20);
       }},
  };
  for (const Case& c : cases) {
    Clean();
    fs::create_directories(dir);
    c.make(path);
    const auto before = Tree(dir);
    Log::ClearBuffer();
    {
      PipeUnblocker unblock(path);
      Store::SetMedium(MakeFileStore(path));
    }
    EXPECT_FALSE(Store::HasKey("Stage")) << c.what;
    EXPECT_EQ(Log::Count(path), 1) << c.what << ": one line says why";
    Store::SetInt("Stage", 2);
    Store::Flush();
    Store::Flush();
    EXPECT_EQ(Store::GetInt("Stage"), 2) << c.what << ": play goes on from memory";
    EXPECT_EQ(Log::Count(path), 1) << c.what;
    EXPECT_EQ(Tree(dir), before) << c.what << ": nothing renamed, replaced or added";
  }
}

// Runs body in a child process that has given up root's powers (root reads and
// writes everything), and returns what it reported: empty when all was well.
std::string InChildWithoutRootPowers(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string result;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      result = "SKIP: this machine does not let root give up its powers";
    else
      result = body();
    ssize_t ignored = ::write(fds[1], result.data(), result.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child died)";
  return out;
}

TEST_F(StorePaths, AFileThatCannotBeReadOrKeptAsideIsNeverWrittenOver) {
  const char* good = "{\"int\": {\"Stage\": 4}}";
  struct Case {
    const char* what;
    const char* bytes;
    fs::perms folder, file;
    bool loads;  // its values are played with
  };
  const fs::perms anyone = static_cast<fs::perms>(0777), readOnly = static_cast<fs::perms>(0555);
  const Case cases[] = {
      {"a good file we may not read", good, anyone, fs::perms::none, false},
      {"a damaged file in a folder we may not write", "damaged", readOnly, anyone, false},
      {"a good file in a folder we may not write", good, readOnly, anyone, true},
  };
  for (const Case& c : cases) {
    Clean();
    WriteBytes(path, c.bytes);
    fs::permissions(path, c.file);
    fs::permissions(fs::path(path).parent_path(), c.folder);
    const auto before = Tree(dir);
    std::string report = InChildWithoutRootPowers([&]() -> std::string {
      std::string fail;
      Log::ClearBuffer();
      Store::SetMedium(MakeFileStore(path));
      if (Store::HasKey("Stage") != c.loads) fail += "loaded: " + std::to_string(Store::HasKey("Stage")) + "; ";
      Store::SetInt("Stage", 7);
      Store::Flush();
      Store::Flush();
      if (Store::GetInt("Stage") != 7) fail += "the value in memory is lost; ";
      if (Log::Count(path) != 1) fail += "lines naming the file: " + std::to_string(Log::Count(path)) + "; ";
      if (Log::Contains("kept as")) fail += "it says a copy was kept; ";
      if (!fail.empty())
        for (auto& line : Log::Buffer()) fail += "[" + line + "] ";
      return fail;
    });
    if (report.rfind("SKIP", 0) == 0) GTEST_SKIP() << report;
    EXPECT_EQ(report, "") << c.what;
    fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.what;
    EXPECT_EQ(Tree(dir), before) << c.what;
  }
}

TEST_F(StorePaths, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
  const fs::path target = dir / "real" / "progress.json";
  struct Link {
    std::string at, text;  // the link, from dir, and where it points
  };
  struct Case {
    const char* what;
    std::vector<Link> links;
    const char* bytes;  // in the target; none: not written yet
    int stage;          // read through the link
  };
  const Case cases[] = {
      {"a link to a saved file", {{"sub/save.json", target.string()}}, "{\"int\": {\"Stage\": 4}}", 4},
      {"a relative link", {{"sub/save.json", "../real/progress.json"}}, "{\"int\": {\"Stage\": 4}}", 4},
      {"a link to a link", {{"sub/save.json", "../mid.json"}, {"mid.json", "real/progress.json"}},
       "{\"int\": {\"Stage\": 4}}", 4},
      {"a link to a file not written yet", {{"sub/save.json", "../real/progress.json"}}, nullptr, 0},
      {"a link to a damaged file", {{"sub/save.json", "../real/progress.json"}}, "damaged", 0},
  };
  for (const Case& c : cases) {
    Clean();
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "sub");
    if (c.bytes) WriteBytes(target, c.bytes);
    for (const Link& l : c.links) fs::create_symlink(l.text, dir / l.at);
    Log::ClearBuffer();
    Store::SetMedium(MakeFileStore(path));
    EXPECT_EQ(Store::GetInt("Stage"), c.stage) << c.what;
    bool damaged = c.bytes && c.stage == 0;
    EXPECT_EQ(Log::Buffer().size(), damaged ? 1u : 0u) << c.what;
    if (damaged) {
      EXPECT_EQ(Log::Count("kept as " + target.string() + ".bad"), 1) << c.what;
      EXPECT_EQ(ReadBytes(target.string() + ".bad"), c.bytes) << c.what;
    }
    Store::SetInt("Stage", 8);
    Store::Flush();
    for (const Link& l : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir / l.at)) << c.what << ": " << l.at;
      if (fs::is_symlink(dir / l.at)) {
        EXPECT_EQ(fs::read_symlink(dir / l.at), l.text) << c.what;
      }
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.what;
    EXPECT_EQ(Tree(dir / "sub").size(), 1u) << c.what << ": nothing left beside the link";
    EXPECT_EQ(Tree(dir / "real").size(), damaged ? 2u : 1u) << c.what << ": nothing left beside the target";
    Store::SetMedium(MakeMemoryStore());
    Store::SetMedium(MakeFileStore(target.string()));
    EXPECT_EQ(Store::GetInt("Stage"), 8) << c.what << ": the save reached the target";
  }
}

TEST_F(StorePaths, EveryDamagedFileIsKeptUnderAFreeName) {
  WriteBytes(path + ".bad/theirs.txt", "the player's own");  // a folder in the way
  struct Step {
    const char* bytes;
    const char* keptAs;
  };
  for (Step s : {Step{"first damage", ".bad.1"}, Step{"second damage", ".bad.2"},
                 Step{"second damage", ".bad.2"},  // already kept: no copy of a copy
                 Step{"third damage", ".bad.3"}}) {
    Write(s.bytes);
    Log::ClearBuffer();
    Store::SetMedium(MakeFileStore(path));
    EXPECT_EQ(Log::Count(path), 1) << s.bytes;
    EXPECT_EQ(Log::Count("kept as " + path + s.keptAs), 1) << s.bytes;
    EXPECT_EQ(ReadBytes(path + s.keptAs), s.bytes);
  }
  EXPECT_EQ(ReadBytes(path + ".bad.1"), "first damage");
  EXPECT_EQ(ReadBytes(path + ".bad/theirs.txt"), "the player's own");
  EXPECT_EQ(Tree(dir / "sub").size(), 6u) << "save, the folder and its file, three copies";
}

}  // namespace
}  // namespace svtest
