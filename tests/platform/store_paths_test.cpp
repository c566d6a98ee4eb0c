// What may stand at the store's path, and what the store does with it: it reads
// only regular files, writes through links to their target, keeps every
// damaged file, and never replaces what it could not read.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/store_fixture.h"

using namespace sv;

namespace svtest {
namespace {

// Puts something awkward at the store's path, opens the store on it and checks four things: what
// was loaded, how many log lines name the file, that values set afterwards live on in memory, and
// what the folder looks like after a flush. Cases that need fewer rights or a full disk run in a
// forked child, which reports back in a string that is empty on success and starts with "SKIP"
// when the machine does not allow the set-up. Store and Log are global to a process, so what a
// child does to them leaves the parent's untouched.
class StorePaths : public StoreFileTest {};

// Opens the writing end of a pipe now and then, so that a reader stuck in
// opening it comes loose instead of hanging the test.
class PipeUnblocker {
 public:
  // Opening a pipe to read blocks until someone opens it to write. With O_NONBLOCK the write side
  // fails at once while there is no reader, so this thread cannot get stuck itself. It tries every
  // 20 ms for at most five seconds, and it neither creates nor truncates, so on the cases that are
  // not pipes it changes nothing.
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
  // Declared before t_ so that it is initialised before the thread that reads it starts.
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
         // The two links point at each other, save.json to other.json and back, so following them
         // never reaches a file.
         fs::create_symlink("save.json", p.parent_path() / "other.json");
       }},
      {"a file far larger than any save",
       [](const fs::path& p) {
         WriteBytes(p, "{\"int\": {\"Stage\": 3}}");
         // Grows the file to 64 MiB, the new part reading as zeros. It starts with good JSON, so
         // the refusal must come from its size or its tail, not its first bytes.
         fs::resize_file(p, 64u << 20);
       }},
  };
  for (const Case& c : cases) {
    Clean();
    fs::create_directories(dir);
    c.make(path);
    // Taken after the case is set up and before the store sees it, so that a later difference is
    // the store's doing.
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
    // The second flush shows that a refused save is not reported again: the single line written at
    // opening has to remain the only one.
    Store::Flush();
    EXPECT_EQ(Store::GetInt("Stage"), 2) << c.what << ": play goes on from memory";
    EXPECT_EQ(Log::Count(path), 1) << c.what;
    EXPECT_EQ(Tree(dir), before) << c.what << ": nothing renamed, replaced or added";
  }
}

// Runs body in a child process and returns what it reported: empty when all was well.
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // Output still buffered would be copied into the child, and a flush there would print it a
  // second time.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string result = body();
    ssize_t ignored = ::write(fds[1], result.data(), result.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[512];
  // Reads until the child's end closes, and only then waits for it. The other way round, a report
  // larger than the pipe holds would leave the child stuck writing and the parent stuck waiting.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child died)";
  return out;
}

// The same in a child that has given up root's powers (root reads and writes everything).
std::string InChildWithoutRootPowers(const std::function<std::string()>& body) {
  return InChild([&]() -> std::string {
    // The groups go before the user: after setuid the process no longer has the right to change
    // them. A run that is not root skips all this and goes straight to body.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      return "SKIP: this machine does not let root give up its powers";
    return body();
  });
}

TEST_F(StorePaths, AFileThatCannotBeReadOrKeptAsideIsNeverWrittenOver) {
  const char* good = "{\"int\": {\"Stage\": 4}}";
  struct Case {
    const char* what;
    const char* bytes;
    // Rights given to the folder and to the file. A copy or a temporary file needs a writable
    // folder, whatever the file itself allows, which is what the two read-only rows depend on.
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
      // In none of these cases can a copy be claimed: one file could not be read, one folder takes
      // no new file, and the last file is not damaged.
      if (Log::Contains("kept as")) fail += "it says a copy was kept; ";
      if (!fail.empty())
        for (auto& line : Log::Buffer()) fail += "[" + line + "] ";
      return fail;
    });
    if (report.rfind("SKIP", 0) == 0) GTEST_SKIP() << report;
    EXPECT_EQ(report, "") << c.what;
    // The rights are opened again, the folder first, so the parent can read the file back. Tree
    // does not list rights, so this does not disturb the comparison with before.
    fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.what;
    EXPECT_EQ(Tree(dir), before) << c.what;
  }
}

// Runs body in a child process that sees a small disk of its own (a tmpfs
// mounted with `options`) at `disk`, and returns what it reported: empty when
// all was well. The disk is the child's alone (a mount namespace); without the
// right to make one the test is skipped.
std::string InChildWithASmallDisk(const std::string& disk, const std::string& options,
                                  const std::function<std::string()>& body) {
  return InChild([&]() -> std::string {
    // Both ids are read before unshare, because in a new user namespace they are unmapped and
    // would no longer read as the real ones.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
      // Without root, a user namespace gives the child the right to mount within it. The kernel
      // grants one only to a process with a single thread, which a freshly forked child is.
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "SKIP: no user namespace here for a disk of our own";
      auto put = [](const char* file, const std::string& text) {
        int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        return ok;
      };
      // An unprivileged process may write gid_map only after setgroups is denied, so this comes
      // first. Its result is not checked, since a failure shows in the gid_map write. With uid
      // 1000 the map line is "0 1000 1": one id, 0 inside and 1000 outside.
      put("/proc/self/setgroups", "deny");
      if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return "SKIP: the user namespace cannot be mapped";
    } else if (::unshare(CLONE_NEWNS) != 0) {
      return "SKIP: no mount namespace here for a disk of our own";
    }
    // Mounts are made private first; on a system that shares them, the small disk would otherwise
    // appear outside the child too. It disappears with the namespace when the child ends.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
      return std::string("SKIP: a small disk cannot be mounted here (") + std::strerror(errno) + ")";
    return body();
  });
}

// A disk that is full, of bytes or of files: the save fails with one line,
// play goes on with the values in memory, the old file stays whole and no
// half-written file is left; once there is room again the next save goes through.
TEST_F(StorePaths, AFullDiskCostsOneLineAndLeavesTheOldFileWhole) {
  const fs::path disk = dir / "disk";
  // The mount point has to exist before the child mounts over it. What the child writes lands on
  // its own disk, so both cases start from an empty one.
  fs::create_directories(disk);
  const std::string save = (disk / "save.json").string();
  const std::string old = "{\"version\": 1, \"int\": {\"Stage\": 4}, \"float\": {\"Score\": 250.0}}";
  struct Case {
    const char* what;
    const char* options;
    std::function<void()> fill;  // takes what is left
  };
  const Case cases[] = {
      {"no byte left", "size=64k,mode=0755",
       [&] {
         std::ofstream filler(disk / "filler", std::ios::binary);
         std::string block(512, 'x');
         // Flushing after every 512 bytes makes the stream notice the full disk; buffered writes
         // would seem to succeed.
         while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
         }
       }},
      {"no file left", "size=1m,nr_inodes=16,mode=0755",
       [&] {
         fs::create_directories(disk / "filler");
         // The disk allows 16 inodes in all, so 100 attempts are sure to run out of them while
         // plenty of bytes remain.
         for (int i = 0; i < 100; ++i) {
           int fd = ::open((disk / "filler" / std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
           if (fd < 0) break;
           ::close(fd);
         }
       }},
  };
  for (const Case& c : cases) {
    std::string report = InChildWithASmallDisk(disk.string(), c.options, [&]() -> std::string {
      std::string fail;
      WriteBytes(save, old);
      c.fill();
      const auto before = Tree(disk);
      Log::ClearBuffer();
      Store::SetMedium(MakeFileStore(save));
      if (Store::GetInt("Stage") != 4) fail += "the old file was not read; ";
      // Three saves in a row must fail and still add up to one log line, with the last value, 7,
      // in memory.
      for (int stage : {5, 6, 7}) {
        Store::SetInt("Stage", stage);
        Store::Flush();
      }
      if (Store::GetInt("Stage") != 7) fail += "the value in memory is lost; ";
      if (Log::Count(save) != 1 || !Log::Contains("No space left on device"))
        fail += "not one line naming the file and the full disk; ";
      if (ReadBytes(save) != old) fail += "the old file changed: " + ReadBytes(save) + "; ";
      if (Tree(disk) != before) fail += "something was left on the disk; ";

      fs::remove_all(disk / "filler");
      Store::SetInt("Stage", 8);
      Store::Flush();
      // Switching to an empty memory store first drops the values held, so the 8 read next can
      // only come from the file.
      Store::SetMedium(MakeMemoryStore());
      Store::SetMedium(MakeFileStore(save));
      if (Store::GetInt("Stage") != 8) fail += "with room again, the save did not go through; ";
      if (!fail.empty())
        for (auto& line : Log::Buffer()) fail += "[" + line + "] ";
      return fail;
    });
    if (report.rfind("SKIP", 0) == 0) GTEST_SKIP() << report;
    EXPECT_EQ(report, "") << c.what;
  }
}

TEST_F(StorePaths, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
  const fs::path target = dir / "real" / "progress.json";
  struct Link {
    // A relative text is resolved from the folder of the link, not from dir:
    // "../real/progress.json" in sub leads to real/progress.json. In the two-link case both links
    // are checked afterwards, so replacing the middle one is noticed as well.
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
    // Stage reads 0 both for a damaged target and for one not yet written; only the former has
    // bytes, and only it may log a line and leave a copy.
    bool damaged = c.bytes && c.stage == 0;
    EXPECT_EQ(Log::Buffer().size(), damaged ? 1u : 0u) << c.what;
    if (damaged) {
      // The copy belongs beside the target, under the target's name, not beside the link the game
      // was given.
      EXPECT_EQ(Log::Count("kept as " + target.string() + ".bad"), 1) << c.what;
      EXPECT_EQ(ReadBytes(target.string() + ".bad"), c.bytes) << c.what;
    }
    Store::SetInt("Stage", 8);
    Store::Flush();
    for (const Link& l : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir / l.at)) << c.what << ": " << l.at;
      // read_symlink throws on something that is not a link, so it is asked only after a check
      // that does not end the test.
      if (fs::is_symlink(dir / l.at)) {
        EXPECT_EQ(fs::read_symlink(dir / l.at), l.text) << c.what;
      }
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.what;
    EXPECT_EQ(Tree(dir / "sub").size(), 1u) << c.what << ": nothing left beside the link";
    EXPECT_EQ(Tree(dir / "real").size(), damaged ? 2u : 1u) << c.what << ": nothing left beside the target";
    Store::SetMedium(MakeMemoryStore());
    // Opened by the target's own name, so the value is found without help from the links.
    Store::SetMedium(MakeFileStore(target.string()));
    EXPECT_EQ(Store::GetInt("Stage"), 8) << c.what << ": the save reached the target";
  }
}

TEST_F(StorePaths, EveryDamagedFileIsKeptUnderAFreeName) {
  // A folder named save.json.bad takes the first name for a copy, so numbering has to start at
  // .bad.1 and the folder must be left alone.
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
    // The copy must match what was just written. In the third step the bytes equal those of
    // .bad.2, so that name is reported again and .bad.3 stays free for the next damage.
    EXPECT_EQ(ReadBytes(path + s.keptAs), s.bytes);
  }
  EXPECT_EQ(ReadBytes(path + ".bad.1"), "first damage");
  EXPECT_EQ(ReadBytes(path + ".bad/theirs.txt"), "the player's own");
  EXPECT_EQ(Tree(dir / "sub").size(), 6u) << "save, the folder and its file, three copies";
}

}  // namespace
}  // namespace svtest
