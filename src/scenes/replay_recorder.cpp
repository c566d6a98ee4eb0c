/*
 * Turns a running game into replay files. The writer's bytes all pass through Out, which holds the
 * header until Start and afterwards copies them to every open file. Files are added first, then
 * Start, then Finish.
 */
#include "scenes/replay_recorder.h"

#include "platform/log.h"
#include "scenes/state_hash.h"

ReplayRecorder::ReplayRecorder(sv::ReplayHeader header) : header_(std::move(header)) {
  // Takes header_, since the parameter has been moved from.
  writer_ = std::make_unique<sv::ReplayWriter>(header_, [this](std::string_view b) { Out(b); });
}

ReplayRecorder::~ReplayRecorder() {
  // The tap captures this object and must not outlive it.
  if (!finished_) sv::Input::SetFrameTap(nullptr);
}

void ReplayRecorder::Out(std::string_view bytes) {
  if (!started_) {  // the header, given to each file as it is added
    head_.append(bytes);
    return;
  }
  for (auto it = files_.begin(); it != files_.end();) {
    if ((*it)->Write(bytes)) {
      ++it;
      continue;
    }
    sv::Log::Line("Could not keep the replay " + (*it)->path() + " (" + (*it)->why() +
                  "); playing on without it, and any earlier file of that name is left as it was");
    // A failed file is dropped alone; the others go on.
    it = files_.erase(it);
  }
}

bool ReplayRecorder::AddFile(const std::string& path, std::string& why) {
  sv::RemoveStaleTemporaries(path);
  auto f = std::make_unique<sv::AtomicFile>(path);
  if (!f->Open(why) || !f->Write(head_)) {
    if (why.empty()) why = f->why();
    return false;
  }
  files_.push_back(std::move(f));
  return true;
}

void ReplayRecorder::Start() {
  started_ = true;
  // A file added from here on would get no header.
  head_.clear();
  head_.shrink_to_fit();
  sv::Input::SetFrameTap([this](float dt, const std::vector<sv::FedInput>& fed) {
    // The state now is that after the last frame: its checkpoint.
    if (writer_->frames() > 0 && writer_->frames() % sv::kReplayCheckEvery == 0) writer_->Check(GameStateHash());
    // Written after the checkpoint, which belongs to the frame before.
    writer_->Frame(dt, fed);
  });
}

long ReplayRecorder::frames() const { return writer_->frames(); }

void ReplayRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  sv::Input::SetFrameTap(nullptr);
  // The end line goes out through Out, so it must come before the commits.
  writer_->End(GameStateHash());
  for (auto& f : files_) {
    std::string why;
    if (!f->Commit(why))
      sv::Log::Line("Could not keep the replay " + f->path() + " (" + why +
                    "); any earlier file of that name is left as it was");
  }
  files_.clear();
}
