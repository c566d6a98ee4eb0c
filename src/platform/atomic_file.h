// A file made beside its final name and put in its place whole, like the
// store's file: written to a temporary file in the same folder ("NAME.tmp.PID.N"),
// synced, renamed over the name, the folder synced. Until then the file of
// that name, if any, stays as it was; a crash leaves at most the temporary
// file, which a later start clears away (RemoveStaleTemporaries).
#pragma once
#include <string>
#include <string_view>

namespace sv {

class AtomicFile {
 public:
  explicit AtomicFile(std::string path) : path_(std::move(path)) {}
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // not committed: the temporary file goes

  // Makes the temporary file (and the folder, if need be).
  bool Open(std::string& why);
  // Buffered; once a write fails every later one does too (why() says why).
  bool Write(std::string_view bytes);
  // Puts the file in its place; false (and nothing replaced) on any failure.
  bool Commit(std::string& why);
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }

 private:
  bool Drain();
  void Discard();
  std::string path_, tmp_, buffer_, why_;
  int fd_ = -1;
};

// Removes the temporary files ("NAME.tmp.PID.N") that a game which no longer
// runs (killed, or its machine lost power) left beside `path`. Those of a
// game still running are left alone.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace sv
