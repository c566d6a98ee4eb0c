/*
 * Writes a file through a buffer into a uniquely named temporary and lets it take the final name
 * in one rename, so a reader meets either the old contents or the complete new ones. Calls go
 * Open, then Write as often as needed, then Commit. Drain empties the buffer to the descriptor,
 * and on failure Discard closes and unlinks the temporary, after which Write and Commit return
 * false. A separate sweep deletes leftovers, judging by the process id in their names whether the
 * writer still runs.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sv {

namespace {

constexpr size_t kBuffer = 1 << 16;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process id in "NAME.tmp.PID.N", or 0 when `name` is not one of ours.
long TemporaryOwner(std::string_view name, std::string_view base) {
  std::string prefix = std::string(base) + ".tmp.";
  if (name.substr(0, prefix.size()) != prefix) return 0;
  std::string_view rest = name.substr(prefix.size());
  size_t dot = rest.find('.');
  // Both numbers must be present and the process id has at most 10 digits. For base "save",
  // "save.tmp.412.3" leaves the rest "412.3" with the dot at 3 and gives 412, while
  // "save.tmp.412." gives 0.
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size() || dot > 10) return 0;
  long pid = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i == dot) continue;
    if (rest[i] < '0' || rest[i] > '9') return 0;
    if (i < dot) pid = pid * 10 + (rest[i] - '0');
  }
  return pid;
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
  tmp_.clear();
}

bool AtomicFile::Open(std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(FolderOf(path_), ec);
  static int made = 0;
  for (int i = 0; i < 100 && fd_ < 0; ++i) {
    tmp_ = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++made);
    fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // EEXIST means the name is taken, perhaps by a leftover of an earlier process with the same
    // id, so the next number is tried. Other errors would only repeat.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    why = why_ = std::strerror(errno);
    tmp_.clear();
    return false;
  }
  return true;
}

bool AtomicFile::Drain() {
  std::string_view left = buffer_;
  while (!left.empty()) {
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    ssize_t n = ::write(fd_, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why_ = n < 0 ? std::strerror(errno) : "nothing could be written";
      Discard();
      return false;
    }
    left.remove_prefix(static_cast<size_t>(n));
  }
  buffer_.clear();
  return true;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) {
    if (why_.empty()) why_ = "not open";
    return false;
  }
  buffer_.append(bytes);
  return buffer_.size() < kBuffer || Drain();
}

bool AtomicFile::Commit(std::string& why) {
  if (fd_ < 0 || !Drain()) {
    why = why_.empty() ? "not open" : why_;
    return false;
  }
  bool ok = ::fsync(fd_) == 0;
  int e = errno;
  // Standing left of the &&, close runs even when fsync failed. errno was saved first because
  // close may change it.
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && ::rename(tmp_.c_str(), path_.c_str()) != 0) {
    e = errno;
    ok = false;
  }
  if (!ok) {
    why = why_ = std::strerror(e);
    Discard();
    return false;
  }
  // With the name cleared, the destructor has nothing left to unlink.
  tmp_.clear();
  SyncFolder(FolderOf(path_));
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  std::string folder = FolderOf(path);
  std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    long pid = TemporaryOwner(name, base);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 delivers nothing and just tests whether the process exists; EPERM means it does but
    // belongs to another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // its game still runs
    std::error_code type;
    if (it->symlink_status(type).type() == std::filesystem::file_type::regular) ::unlink(it->path().c_str());
  }
}

}  // namespace sv
