// The log: plain lines to a console stream and to a bounded buffer.
#include "platform/log.h"

#include <cstdio>

namespace sv::Log {

namespace {
// A full buffer drops its older half: the line after the 4000th leaves 2001. The costly shift thus
// comes once in 2000 lines, not with each.
constexpr size_t kKeep = 4000;
std::vector<std::string>& Buf() {
  // Never freed, so destructors of static objects can still log while the program ends.
  static std::vector<std::string>* b = new std::vector<std::string>();
  return *b;
}
Sink gSink = Sink::Stderr;
}  // namespace

namespace {
void Write(std::string_view text, Sink sink) {
  auto& b = Buf();
  if (b.size() >= kKeep) b.erase(b.begin(), b.begin() + kKeep / 2);  // bounded
  b.emplace_back(text);
  if (sink == Sink::None) return;
  FILE* f = sink == Sink::Stdout ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
}
}  // namespace

void Line(std::string_view text) { Write(text, gSink); }

void Error(std::string_view text) { Write(text, gSink == Sink::None ? Sink::Stderr : gSink); }

const std::vector<std::string>& Buffer() { return Buf(); }

bool Contains(std::string_view text) { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice counts once, and an empty text
// matches every line.
int Count(std::string_view text) {
  int n = 0;
  for (auto& l : Buf())
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

void ClearBuffer() { Buf().clear(); }
void SetSink(Sink s) { gSink = s; }

}  // namespace sv::Log
