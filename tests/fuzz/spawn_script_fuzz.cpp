// Feeds bytes to the spawn script reader (one "delay,letter,point" entry a
// line), with the game's own spawn letters. Whatever the bytes: no crash, no
// sanitizer report; a script it refuses says where and why; one it takes has
// a boss, and every delay it kept is a time the director can wait.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "director/spawn_script.h"

namespace {
void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "spawn script fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The play scene's letters: ten enemy kinds, bosses from the eighth, the station's Z.
  static const SpawnLetters letters({"S", "S", "N", "N", "M", "M", "L", "O", "P", "Q"}, "Z", 7);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SpawnScriptResult r = ParseSpawnScript(text, letters);
  if (!r.ok) {
    Expect(!r.problem.empty(), "a refused script says why");
    Expect(r.line >= 0, "a refused script's line is a line");
    return 0;
  }
  Expect(!r.entries.empty(), "a script it takes has entries");
  bool boss = false;
  for (const Spawn& s : r.entries) {
    Expect(std::isfinite(s.delay) && s.delay >= 0 && s.delay <= kMaxSpawnDelay, "every delay is one to wait");
    boss = boss || letters.IsBossLetter(s.type);
  }
  Expect(boss, "a script it takes has a boss");
  return 0;
}
