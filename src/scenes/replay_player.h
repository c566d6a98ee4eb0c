// Plays a replay back: before each engine frame it feeds the frame's recorded
// input and gives its recorded time; after it, it checks the frame's
// checkpoint (and prints the state hash every `hashEvery` frames, when asked).
// A game that goes another way than recorded is stopped at the first
// checkpoint that tells, with one message saying where.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/replay.h"

class ReplayPlayer {
 public:
  ReplayPlayer(std::unique_ptr<sv::ReplayReader> reader, std::string name);

  const sv::ReplayHeader& header() const { return reader_->header(); }
  long frames() const { return reader_->frames(); }
  long played() const { return played_; }
  // The time of the next frame, or a negative number when all are played.
  float PeekTime() const;
  // Feeds the next frame's input and gives its time; false when all are played.
  bool BeforeFrame(float& dt);
  // Checks the frame just run; false (see message()) when it went another way.
  bool AfterFrame();
  // Whether the game ended as recorded, after the last frame (or where it
  // stopped); message() says how it went.
  bool Finish(bool gameQuit);
  const std::string& message() const { return message_; }

 private:
  bool Differs(const char* what, uint64_t recorded);
  std::unique_ptr<sv::ReplayReader> reader_;
  std::string name_;
  sv::ReplayFrame next_, current_;
  bool haveNext_ = false;
  long played_ = 0;
  std::string message_;
};

// Prints "hash FRAME HASH" after every `every` frames (0: never), for
// finding the frame where two runs part.
class HashPrinter {
 public:
  explicit HashPrinter(long every, std::FILE* out = stdout) : every_(every), out_(out) {}
  void AfterFrame(long framesRun);

 private:
  long every_;
  std::FILE* out_;
};
