// Replays: a game kept as what the player did (input by frame) and what the
// game started from (seed, saved data, first scene, adverts, frame time), so
// that it can be played again exactly. The file's format and its versioning
// rule are described at the top of replay.cpp, which reads and writes it.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads_config.h"
#include "platform/input.h"
#include "platform/store.h"

namespace sv {

// The format version this game writes, and the latest it reads.
constexpr int kReplayFormat = 2;
// A checkpoint (the state hash after the frame) every this many frames.
constexpr long kReplayCheckEvery = 60;

struct ReplayHeader {
  int format = kReplayFormat;  // of the file read; written: always kReplayFormat
  std::string game;            // the version of the game that recorded it
  uint64_t seed = 0;
  std::string scene;           // the first scene
  float frameTime = 1.0f / 60.0f;  // of the first frame (a frame may change it)
  std::string ads = "simulated";   // "simulated" or "none"
  Ads::SimulatedOptions simulated;  // the simulated adverts' timings
  StoreData store;                 // the saved data as the game read it
};

// One frame as played: the frame time the backend gave, what was fed before
// it, and (at checkpoints) the state hash after it.
struct ReplayFrame {
  float dt = 0;
  std::vector<FedInput> events;
  std::optional<uint64_t> check;
};

// Writes a replay as the game goes, one line per frame with something in it,
// to `out` (a file being made, or a string in tests). Frames are given in
// order; a frame's checkpoint may come once the frame is over.
class ReplayWriter {
 public:
  using Out = std::function<void(std::string_view bytes)>;
  ReplayWriter(const ReplayHeader& header, Out out);
  void Frame(float dt, const std::vector<FedInput>& events);
  void Check(uint64_t stateHash);  // after the last frame given
  // The end line: the number of frames and the hash of the state after the last.
  void End(uint64_t finalHash);
  long frames() const { return frames_; }

 private:
  void Put(std::string_view bytes);
  void FlushLine();
  Out out_;
  uint64_t sum_;      // of every byte written before the end line
  std::string line_;  // the last frame's items, until the next frame
  long frames_ = 0, lastLine_ = -1;
  float dt_ = 0;
  bool ended_ = false;
};

// Reads a replay: checks all of it first (every line, the checksum and the
// end line; nothing but the header is kept), then hands out its frames one by
// one from a second pass. Whatever the bytes, it answers with one message
// naming the file and the line, never with a crash or a wrong game.
class ReplayReader {
 public:
  // Null, with `why` ("FILE: line N: what"), when the file will not do.
  static std::unique_ptr<ReplayReader> Open(const std::string& path, std::string& why);
  static std::unique_ptr<ReplayReader> FromText(std::string text, const std::string& name, std::string& why);
  ~ReplayReader();

  const ReplayHeader& header() const { return header_; }
  long frames() const { return frames_; }
  uint64_t finalHash() const { return finalHash_; }
  // The next frame; false once all are played, or when the file changed
  // under the second pass (`error` then says how).
  bool Next(ReplayFrame& frame);
  const std::string& error() const { return error_; }

 private:
  struct Pass;
  ReplayReader() = default;
  static std::unique_ptr<ReplayReader> Read(std::unique_ptr<std::istream> in, const std::string& name,
                                            std::string& why);
  std::unique_ptr<Pass> play_;
  ReplayHeader header_;
  long frames_ = 0;
  uint64_t finalHash_ = 0;
  std::string error_;
};

}  // namespace sv
