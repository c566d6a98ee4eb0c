// Feeds bytes to the replay reader, twice: as they are, and with the end
// line's checksum mended (so that the fuzzer also gets past it, into files
// the reader takes). Whatever the bytes: no crash, no sanitizer report, a
// refusal is one line naming the file; a file it takes plays its frames to
// the count it gave, and what it read, written out again, reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay.h"

namespace {

void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "replay fuzz: %s\n", what);
  std::abort();
}

constexpr long kMostFrames = 200000;  // a file may say more; the fuzzer plays this many

uint64_t Fnv(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

// The text with the checksum of its last line ("end F H C") made right.
std::string Mended(std::string text) {
  if (text.size() < 20 || text.back() != '\n') return text;
  size_t end = text.rfind("\nend ", text.size() - 2);
  if (end == std::string::npos || text.size() - end < 19) return text;
  size_t sum = text.size() - 17;  // the checksum's 16 digits and the LF
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv(std::string_view(text).substr(0, sum))));
  text.replace(sum, 16, hex);
  return text;
}

void Try(const std::string& text) {
  std::string why;
  auto r = sv::ReplayReader::FromText(text, "fuzz.replay", why);
  if (!r) {
    Expect(why.rfind("fuzz.replay: ", 0) == 0, "a refusal names the file");
    Expect(why.find('\n') == std::string::npos, "a refusal is one line");
    return;
  }
  Expect(why.empty(), "a file it takes has nothing wrong with it");
  if (r->frames() > kMostFrames) return;
  std::vector<sv::ReplayFrame> frames;
  sv::ReplayFrame f;
  while (r->Next(f)) frames.push_back(f);
  Expect(r->error().empty(), "the second pass reads what the first took");
  Expect(static_cast<long>(frames.size()) == r->frames(), "it plays as many frames as it says");

  // Written out again, it reads back the same.
  std::string again;
  sv::ReplayWriter w(r->header(), [&](std::string_view b) { again.append(b); });
  for (const sv::ReplayFrame& fr : frames) {
    w.Frame(fr.dt, fr.events);
    if (fr.check) w.Check(*fr.check);
  }
  w.End(r->finalHash());
  auto back = sv::ReplayReader::FromText(again, "again.replay", why);
  Expect(back != nullptr, "what the writer writes, the reader takes");
  Expect(back->frames() == r->frames() && back->finalHash() == r->finalHash(), "the same end");
  Expect(back->header().seed == r->header().seed && back->header().scene == r->header().scene &&
             back->header().frameTime == r->header().frameTime && back->header().store.ints == r->header().store.ints,
         "the same header");
  for (const sv::ReplayFrame& fr : frames) {
    sv::ReplayFrame b;
    Expect(back->Next(b), "as many frames");
    Expect(b.dt == fr.dt && b.events == fr.events && b.check == fr.check, "the same frames");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Try(text);
  std::string mended = Mended(text);
  if (mended != text) Try(mended);
  return 0;
}
