// Feeds bytes to the command line's reader as arguments (split at NUL
// bytes). Whatever they are: no crash, no sanitizer report; a refusal is one
// message naming the flag or value, and what it takes is in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scenes/command_line.h"

namespace {
void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "command line fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"starveil"};
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  CommandLine o;
  std::string message;
  CommandLineResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, message);
  if (r == CommandLineResult::Bad) {
    Expect(!message.empty(), "a refusal says why");
    return 0;
  }
  if (r != CommandLineResult::Run) return 0;
  Expect(o.seconds >= 0 && o.seconds <= 1e7, "seconds in range");
  Expect(o.width >= 64 && o.width <= 16384 && o.height >= 64 && o.height <= 16384, "a window size in range");
  Expect(o.hashEvery >= 0 && o.hashEvery <= 1000000000, "--hash-every in range");
  Expect(o.untilStage >= 0 && o.untilStage <= 1000000, "--until-stage in range");
  Expect(o.ads == "simulated" || o.ads == "none", "a known advert service");
  Expect(o.scene == "Title" || o.scene == "GameScene" || o.scene == "EndScene", "a known scene");
  Expect(o.replay.empty() || (!o.seed && o.store.empty() && !o.autoplay && o.record.empty()),
         "a replay brings its own seed, saved data and player");
  return 0;
}
