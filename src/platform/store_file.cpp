// The store's file on disk, whatever stands at its path.
//
// - Links are followed to their target (at most 40 of them); reading, keeping
//   aside and writing all happen at the target, so a link stays a link.
// - Only a regular file is read, and only up to kMaxBytes. A folder, a pipe, a
//   device, a file far too large, a loop of links or a file we may not read
//   is left exactly as it is and never written over: play goes on from memory,
//   with one log line saying why.
// - A damaged file (see store.cpp) is copied to the first free name of
//   NAME.bad, NAME.bad.1, NAME.bad.2, ... (an existing copy of the same bytes
//   is reused) and then read as empty; the next save replaces it. When no copy
//   can be made, it too is left alone and never written over.
// - A save writes a new file beside the target, syncs it, renames it over the
//   target and syncs the folder: a crash or a power cut leaves the old file or
//   the new one, never half of one. A failing save is logged once until one
//   succeeds again. The temporary file ("NAME.tmp.PID.N") a killed game left
//   is never read, and it is removed at the next start.
// The only thing ever replaced is a regular file that was read, or kept aside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/store.h"

namespace sv {

namespace {

constexpr off_t kMaxBytes = 1 << 20;  // our files hold a few hundred bytes
constexpr int kMaxLinks = 40;
constexpr int kMaxCopies = 1000;

std::string Err(int e) { return std::strerror(e); }

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the links from path finally lead (the place need not exist yet).
bool FollowLinks(const std::string& path, std::string& target, std::string& why) {
  std::string p = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = p;
      return true;
    }
    char buf[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) {
      why = "it is a link that cannot be read";
      return false;
    }
    std::string to(buf, static_cast<size_t>(n));
    p = to[0] == '/' ? to : FolderOf(p) + "/" + to;
  }
  why = "it is a link in a loop of links, or behind too many of them";
  return false;
}

// The target's folder written out plainly, for the log and for keeping aside.
std::string Plain(const std::string& target) {
  char buf[PATH_MAX];
  std::string folder = FolderOf(target);
  if (!::realpath(folder.c_str(), buf)) return target;
  std::string f = buf;
  size_t slash = target.rfind('/');
  return (f == "/" ? "" : f) + "/" + (slash == std::string::npos ? target : target.substr(slash + 1));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Reads a regular file up to limit bytes (limit + 1 read tells it is larger).
bool ReadRegular(int fd, off_t limit, std::string& out, std::string& why) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return false;
  }
  char buf[16384];
  while (static_cast<off_t>(out.size()) <= limit) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "it cannot be read (" + Err(errno) + ")";
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
  why = "it is larger than any saved data";
  return false;
}

bool SameBytes(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  std::string have, why;
  bool same = ReadRegular(fd, static_cast<off_t>(bytes.size()), have, why) && have == bytes;
  ::close(fd);
  return same;
}

// Makes what was written into the folder (a rename, a new file) last through a
// power cut. Some file systems cannot sync a folder; the data is there anyway.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

class FileStore : public StoreMedium {
 public:
  explicit FileStore(std::string path) : path_(std::move(path)) {}

  StoreData Load() override {
    writable_ = true;
    failing_ = false;
    target_ = path_;
    std::string why;
    if (!FollowLinks(path_, target_, why)) return Unusable(why);
    if (target_ != path_) target_ = Plain(target_);
    RemoveStaleTemporaries(target_);  // half-written saves of a game that was killed
    struct stat st;
    if (::stat(target_.c_str(), &st) != 0) {
      // Nothing there yet (a missing folder too): a first run. The first save
      // says it if the folder cannot be made.
      if (errno == ENOENT || errno == ENOTDIR) return {};
      return Unusable("it cannot be looked at (" + Err(errno) + ")");
    }
    if (S_ISDIR(st.st_mode)) return Unusable("it is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return Unusable("it is not a regular file");
    if (st.st_size > kMaxBytes) return Unusable("it is larger than any saved data");
    // Not blocking: should a pipe be swapped in after the look, the open returns.
    int fd = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Unusable("it cannot be read (" + Err(errno) + ")");
    std::string text;
    bool read = ReadRegular(fd, kMaxBytes, text, why);
    ::close(fd);
    if (!read) return Unusable(why);

    StoreData d;
    std::string damage;
    if (ParseStoreText(text, d, &damage)) return d;
    std::string copy;
    if (!KeepAside(text, st.st_mode & 07777, copy, why))
      return Unusable("it is damaged (" + damage + ") and no copy of it could be kept (" + why + ")");
    Log::Line("Saved data in " + Named() + " is damaged (" + damage +
              ") and was read as empty; the file is kept as " + copy);
    return {};
  }

  bool Save(const StoreData& d) override {
    if (!writable_) return false;  // what we could not read is not ours to replace
    std::string why;
    if (Write(StoreText(d), why)) {
      failing_ = false;
      return true;
    }
    if (!failing_)
      Log::Line("Could not save to " + Named() + " (" + why + "); playing on, with progress kept in memory only");
    failing_ = true;
    return false;
  }

 private:
  std::string Named() const { return target_ == path_ ? path_ : path_ + " (a link to " + target_ + ")"; }

  StoreData Unusable(const std::string& why) {
    writable_ = false;
    Log::Line("Saved data at " + Named() + " cannot be used: " + why +
              "; playing on without saving, and it is left as it is");
    return {};
  }

  bool KeepAside(std::string_view bytes, mode_t mode, std::string& copy, std::string& why) {
    for (int i = 0; i < kMaxCopies; ++i) {
      std::string name = target_ + ".bad";
      if (i) name.append(".").append(std::to_string(i));
      int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode | S_IRUSR | S_IWUSR);
      if (fd < 0) {
        if (errno != EEXIST) {
          why = Err(errno);
          return false;
        }
        if (SameBytes(name, bytes)) {  // kept by an earlier run already
          copy = name;
          return true;
        }
        continue;
      }
      bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
      int e = errno;
      ok = ::close(fd) == 0 && ok;
      if (!ok) {
        ::unlink(name.c_str());  // our own half copy
        why = Err(e);
        return false;
      }
      SyncFolder(FolderOf(target_));
      copy = name;
      return true;
    }
    why = "every name for a copy is taken";
    return false;
  }

  bool Write(const std::string& text, std::string& why) {
    std::string folder = FolderOf(target_);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a first run in a new data folder
    struct stat st;
    bool existed = ::lstat(target_.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
      why = "something other than a file stands there now";
      return false;
    }
    if (!existed && errno != ENOENT) {
      why = Err(errno);
      return false;
    }
    std::string tmp;
    int fd = -1;
    for (int i = 0; i < 100 && fd < 0; ++i) {
      tmp = target_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++made_);
      fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      why = Err(errno);
      return false;
    }
    if (existed) ::fchmod(fd, st.st_mode & 07777);  // the player's choice of who may read it
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int e = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), target_.c_str()) != 0) {
      e = errno;
      ok = false;
    }
    if (!ok) {
      ::unlink(tmp.c_str());
      why = Err(e);
      return false;
    }
    SyncFolder(folder);
    return true;
  }

  std::string path_;    // as given
  std::string target_;  // where the links from it lead
  bool writable_ = true;
  bool failing_ = false;
  int made_ = 0;  // temporary files made, for their names
};

}  // namespace

std::unique_ptr<StoreMedium> MakeFileStore(std::string path) { return std::make_unique<FileStore>(std::move(path)); }

std::string DefaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/starveil/save.json";
}

}  // namespace sv
