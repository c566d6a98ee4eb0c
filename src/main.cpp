// starveil: the game's one binary. Plays in a window (desktop builds) or runs
// headless for tests, soak runs and benchmarks.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "autoplay/autoplayer.h"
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
#include "scenes/command_line.h"
#include "scenes/report.h"
#include "scenes/resource_check.h"

#ifdef STARVEIL_HAVE_DESKTOP
#include "backends/desktop/desktop.h"
#endif
#ifdef STARVEIL_HAVE_WEB
#include "backends/web/page_command_line.h"
#include "backends/web/web.h"
#endif

namespace {

// Loads the scene data and boots the first scene; shared by every backend.
void Boot(const CommandLine& o, std::unique_ptr<sv::StoreMedium> store) {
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
  CommandLine o;
  std::string message;
  switch (ParseCommandLine(argc, argv, o, message)) {
    case CommandLineResult::Help: std::fputs(kUsage, stdout); return 0;
    case CommandLineResult::Version: std::printf("starveil %s\n", STARVEIL_VERSION); return 0;
    case CommandLineResult::Bad: std::fprintf(stderr, "starveil: %s\n%s", message.c_str(), kUsage); return 2;
    case CommandLineResult::Run: break;
  }
#ifdef STARVEIL_HAVE_WEB
  // The page's address is the command line; the resources are packed in with
  // the program when it is linked.
  const std::string pageNote = sv::web::CommandLineFromQuery(sv::PageQuery(), o);
  sv::Resources::SetRoot("/resources");
#else
  // Known before any backend starts: the desktop renders its sounds from it.
  sv::Resources::SetRoot(sv::Resources::Locate(o.resources, argv[0]));
  if (std::string missing = MissingResources(sv::Resources::root()); !missing.empty()) {
    std::fprintf(stderr, "starveil: %s\n", missing.c_str());
    return 2;
  }
  auto fileStore = [&] { return sv::MakeFileStore(o.store.empty() ? sv::DefaultStorePath() : o.store); };
#endif

  // The automatic player works touch 0 through the input layer, as a backend does.
  // The hook owns it: in a browser the frames go on after main has returned.
  std::function<void(float)> beforeFrame;
  if (o.autoplay) {
    auto input = std::make_shared<sv::autoplay::InputSink>();
    std::string error;
    std::shared_ptr<sv::autoplay::Autoplayer> autoplayer = sv::autoplay::MakeAutoplayer(*input, error);
    if (!autoplayer) {
#ifdef STARVEIL_HAVE_WEB
      sv::Log::Line("The automatic player cannot start: " + error + "; playing as usual");
#else
      std::fprintf(stderr, "starveil: --autoplay: %s\n", error.c_str());
      return 2;
#endif
    } else {
      beforeFrame = [input, autoplayer](float dt) { autoplayer->Frame(dt); };
    }
  }

#ifdef STARVEIL_HAVE_WEB
  sv::WebOptions w;
  w.beforeFrame = beforeFrame;
  w.seconds = o.seconds;
  if (o.report) {
    // As the headless game runs: frames of exactly 1/60 s, a minute unless told.
    w.seconds = o.seconds > 0 ? o.seconds : 60;
    w.frameTime = [](float& dt) {
      dt = 1.0f / 60.0f;
      return true;
    };
    w.report = [](long f, double s) { return GameReportJson(f, s); };
  }
  return sv::RunWeb(w, [&] {
    if (!pageNote.empty()) sv::Log::Line(pageNote);
    Boot(o, sv::MakeBrowserStore());
  });
#else
#ifdef STARVEIL_HAVE_DESKTOP
  if (!o.headless) {
    sv::DesktopOptions d;
    d.beforeFrame = beforeFrame;
    d.width = o.width;
    d.height = o.height;
    d.fullscreen = o.fullscreen;
    d.seconds = o.seconds;
    d.screenshot = o.screenshot;
    // A player's terminal gets only what stops the game; --verbose shows the log.
    if (!o.verbose) sv::Log::SetSink(sv::Log::Sink::None);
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
  h.beforeFrame = beforeFrame;
  return sv::RunHeadless(h, [&] { Boot(o, fileStore()); }, [](long f, double s) { return GameReportJson(f, s); });
#endif
}
