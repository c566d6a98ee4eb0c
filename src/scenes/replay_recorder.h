// Records the game being played into replay files: it watches every engine
// frame begin (the input layer's frame tap), writes that frame's time and
// input, and a checkpoint of the state hash every kReplayCheckEvery frames.
// The files are put in place whole when the recording ends (an unfinished one
// leaves any earlier file of its name as it was).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/replay.h"

class ReplayRecorder {
 public:
  explicit ReplayRecorder(sv::ReplayHeader header);
  ~ReplayRecorder();  // stops watching; unfinished files are dropped
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Records into `path` as well (before Start); false (and `why`) when it cannot be made.
  bool AddFile(const std::string& path, std::string& why);
  // Watches the frames from the next one on.
  void Start();
  // Writes the end line (the state now is the last frame's) and puts every
  // file in its place; one log line for each that could not be.
  void Finish();
  long frames() const;

 private:
  void Out(std::string_view bytes);
  sv::ReplayHeader header_;
  std::unique_ptr<sv::ReplayWriter> writer_;
  std::vector<std::unique_ptr<sv::AtomicFile>> files_;
  std::string head_;  // what was written before a file was added
  bool started_ = false, finished_ = false;
};
