// starveil: the game's one binary. Plays in a window (desktop builds) or runs
// headless for tests, soak runs and benchmarks.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/headless/headless.h"
#include "platform/ads.h"
#include "platform/ads_config.h"
#include "platform/ads_simulated.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "scenes/boot.h"
#include "scenes/report.h"

#ifdef STARVEIL_HAVE_DESKTOP
#include "backends/desktop/desktop.h"
#endif
#ifdef STARVEIL_HAVE_WEB
#include "backends/web/web.h"
#endif

namespace {

struct Options {
  bool headless = false;
  bool report = false;
  double seconds = 0;
  std::optional<unsigned long long> seed;
  std::string store;
  std::string resources;
  int width = 540, height = 960;
  bool fullscreen = false;
  std::string screenshot;
  std::string scene = "GameScene";
  std::string ads = "simulated";
  std::string adConfig;
};

const char* kUsage =
    "Usage: starveil [options]\n"
    "  (no options)           play in a window\n"
    "  --headless             run without a window at a fixed 1/60 s frame\n"
    "  --seconds N            run N seconds of game time (headless; default 60) or of wall time\n"
    "  --seed S               seed the random generator (default: from entropy)\n"
    "  --store PATH           saved data file (default: the user's data folder)\n"
    "  --resources DIR        the game's resources folder\n"
    "  --report               print a JSON report as the last line (headless)\n"
    "  --width W, --height H  window size in pixels (default 540 x 960)\n"
    "  --fullscreen           start in full screen (F11 toggles)\n"
    "  --screenshot PATH      save a PNG of the last frame before quitting (window)\n"
    "  --ads simulated|none   adverts: an in-game advert card (default) or none that ever fill\n"
    "  --ad-config FILE       advert identifiers and timings over resources/ads.json\n"
    "  --help, --version\n";

int Bad(const std::string& what) {
  std::fprintf(stderr, "starveil: %s\n%s", what.c_str(), kUsage);
  return 2;
}

bool ParseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  std::string str(s);
  char* end = nullptr;
  out = std::strtod(str.c_str(), &end);
  return end && *end == '\0';
}

bool ParseUnsigned(std::string_view s, unsigned long long& out) {
  if (s.empty() || s[0] == '-') return false;
  std::string str(s);
  char* end = nullptr;
  out = std::strtoull(str.c_str(), &end, 10);
  return end && *end == '\0';
}

// Returns 0 to run, 1 when --help/--version printed, 2 on a bad flag.
int Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](const char* name) -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        Bad(std::string(name) + " needs a value");
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 1;
    } else if (a == "--version") {
      std::printf("starveil %s\n", STARVEIL_VERSION);
      return 1;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--seconds") {
      auto v = value("--seconds");
      if (!v) return 2;
      if (!ParseNumber(*v, o.seconds) || o.seconds <= 0 || o.seconds > 1e7)
        return Bad("--seconds must be a positive number, not \"" + std::string(*v) + "\"");
    } else if (a == "--seed") {
      auto v = value("--seed");
      if (!v) return 2;
      unsigned long long s;
      if (!ParseUnsigned(*v, s)) return Bad("--seed must be a whole number, not \"" + std::string(*v) + "\"");
      o.seed = s;
    } else if (a == "--store") {
      auto v = value("--store");
      if (!v) return 2;
      if (v->empty()) return Bad("--store needs a path");
      o.store = *v;
    } else if (a == "--resources") {
      auto v = value("--resources");
      if (!v) return 2;
      if (v->empty()) return Bad("--resources needs a folder");
      o.resources = *v;
    } else if (a == "--width" || a == "--height") {
      auto v = value(a == "--width" ? "--width" : "--height");
      if (!v) return 2;
      double d;
      if (!ParseNumber(*v, d) || d < 64 || d > 16384 || d != static_cast<int>(d))
        return Bad(std::string(a) + " must be a whole number of pixels from 64 up");
      (a == "--width" ? o.width : o.height) = static_cast<int>(d);
    } else if (a == "--screenshot") {
      auto v = value("--screenshot");
      if (!v) return 2;
      o.screenshot = *v;
    } else if (a == "--ads") {
      auto v = value("--ads");
      if (!v) return 2;
      if (*v != "simulated" && *v != "none")
        return Bad("--ads must be \"simulated\" or \"none\", not \"" + std::string(*v) + "\"");
      o.ads = *v;
    } else if (a == "--ad-config") {
      auto v = value("--ad-config");
      if (!v) return 2;
      if (v->empty()) return Bad("--ad-config needs a file");
      o.adConfig = *v;
      if (std::FILE* f = std::fopen(o.adConfig.c_str(), "rb"))
        std::fclose(f);
      else
        return Bad("--ad-config: cannot read \"" + o.adConfig + "\"");
    } else {
      return Bad("unknown option \"" + std::string(a) + "\"");
    }
  }
  return 0;
}

// Loads the scene data and boots the first scene; shared by every backend.
void Boot(const Options& o, std::unique_ptr<sv::StoreMedium> store) {
  if (o.seed) sv::Random::Seed(*o.seed);
  sv::Sprites::LoadFolder(sv::Resources::root() + "/sprites");
  sv::Templates::LoadFolder(sv::Resources::root() + "/templates");
  sv::Store::SetMedium(std::move(store));
  sv::Ads::SetConfig(sv::Ads::LoadConfig(sv::Resources::root() + "/ads.json", o.adConfig,
                                         [](const char* name) { return std::getenv(name); }));
  sv::Ads::SetProvider(o.ads == "none" ? sv::Ads::MakeNeverFillProvider()
                                       : sv::Ads::MakeSimulatedProvider(sv::Ads::config().simulated));
  RegisterGame();
  BootGame(o.scene);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int p = Parse(argc, argv, o);
  if (p == 1) return 0;
  if (p == 2) return 2;
#ifdef STARVEIL_HAVE_WEB
  // The page is the whole command line: the resources come packed with it.
  sv::Resources::SetRoot("/resources");
  return sv::RunWeb([&] { Boot(o, sv::MakeBrowserStore()); });
#endif
  // Known before any backend starts: the desktop renders its sounds from it.
  sv::Resources::SetRoot(sv::Resources::Locate(o.resources, argv[0]));
  auto fileStore = [&] { return sv::MakeFileStore(o.store.empty() ? sv::DefaultStorePath() : o.store); };

#ifdef STARVEIL_HAVE_DESKTOP
  if (!o.headless) {
    sv::DesktopOptions d;
    d.width = o.width;
    d.height = o.height;
    d.fullscreen = o.fullscreen;
    d.seconds = o.seconds;
    d.screenshot = o.screenshot;
    return sv::RunDesktop(d, [&] { Boot(o, fileStore()); });
  }
#else
  if (!o.headless) {
    std::fprintf(stderr, "starveil: this build has no window; running headless\n");
    o.report = true;
  }
#endif
  sv::HeadlessOptions h;
  h.seconds = o.seconds > 0 ? o.seconds : 60;
  h.report = o.report;
  return sv::RunHeadless(h, [&] { Boot(o, fileStore()); }, [](long f, double s) { return GameReportJson(f, s); });
}
