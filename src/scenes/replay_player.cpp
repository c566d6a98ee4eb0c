/*
 * Drives a recorded run one frame at a time. The caller runs BeforeFrame, the engine frame, then
 * AfterFrame, and calls Finish once at the end; the first mismatch is kept in message_ and decides
 * the outcome.
 */
#include "scenes/replay_player.h"

#include "platform/input.h"
#include "scenes/state_hash.h"

ReplayPlayer::ReplayPlayer(std::unique_ptr<sv::ReplayReader> reader, std::string name)
    : reader_(std::move(reader)), name_(std::move(name)) {
  // One frame is read ahead, so PeekTime can answer without consuming anything.
  haveNext_ = reader_->Next(next_);
}

float ReplayPlayer::PeekTime() const { return haveNext_ ? next_.dt : -1; }

bool ReplayPlayer::BeforeFrame(float& dt) {
  if (!haveNext_) return false;
  current_ = std::move(next_);
  haveNext_ = reader_->Next(next_);
  for (const sv::FedInput& e : current_.events) sv::Input::Feed(e);
  dt = current_.dt;
  return true;
}

bool ReplayPlayer::Differs(const char* what, uint64_t recorded) {
  uint64_t now = GameStateHash();
  if (now == recorded) return false;
  message_ = "Replay " + name_ + ": the game went another way than recorded " + what + " frame " +
             std::to_string(played_) + ": its state hash is " + HashHex(now) + ", the recording's " +
             HashHex(recorded) + " (recorded by version " + header().game +
             "; were the game's rules or data changed since?)";
  return true;
}

bool ReplayPlayer::AfterFrame() {
  // Counted before the check, so a mismatch names the frame just run, starting at 1.
  ++played_;
  return !(current_.check && Differs("by", *current_.check));
}

bool ReplayPlayer::Finish(bool gameQuit) {
  // A mismatch already found stays the verdict.
  if (!message_.empty()) return false;
  if (!reader_->error().empty()) {
    message_ = "Replay " + reader_->error();
    return false;
  }
  // With 200 of 600 frames played, a game that quit by itself has diverged, while a run merely
  // stopped there counts as good below.
  if (played_ < frames() && gameQuit) {
    message_ = "Replay " + name_ + ": the game went another way than recorded: it ended after frame " +
               std::to_string(played_) + ", the recording after frame " + std::to_string(frames());
    return false;
  }
  if (played_ < frames()) {
    message_ = "Replay " + name_ + ": played the first " + std::to_string(played_) + " of its " +
               std::to_string(frames()) + " frames as recorded";
    return true;
  }
  if (Differs("after the last,", reader_->finalHash())) return false;
  message_ = "Replay " + name_ + ": played all " + std::to_string(frames()) + " frames as recorded";
  return true;
}

void HashPrinter::AfterFrame(long framesRun) {
  // The first test also keeps zero out of the remainder.
  if (every_ <= 0 || framesRun % every_ != 0) return;
  std::fprintf(out_, "hash %ld %s\n", framesRun, HashHex(GameStateHash()).c_str());
}
