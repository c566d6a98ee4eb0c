// starveil: the game's one binary. Plays in a window (desktop builds) or runs
// headless for tests, soak runs and benchmarks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "autoplay/autoplayer.h"
#include "backends/headless/headless.h"
#include "backends/headless/memory_use.h"
#include "platform/ads.h"
#include "platform/ads_config.h"
#include "platform/ads_simulated.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "scenes/boot.h"
#include "scenes/command_line.h"
#include "scenes/replay_player.h"
#include "scenes/replay_recorder.h"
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

// What a run starts from: the command line's, or a replay's.
struct Start {
  uint64_t seed = 0;
  std::string scene;
  std::string ads;
  std::unique_ptr<ReplayPlayer> replay;      // --replay
  std::unique_ptr<ReplayRecorder> recorder;  // every game but a replay
};

void LoadAdsConfig(const CommandLine& o) {
  sv::Ads::SetConfig(sv::Ads::LoadConfig(sv::Resources::root() + "/ads.json", o.adConfig,
                                         [](const char* name) { return std::getenv(name); }));
}

// A replay's game: the seed, first scene, adverts and saved data it brings
// (the saved data in memory, never the player's). False and a message when
// it starts in a scene this game does not have.
bool StartReplay(std::unique_ptr<sv::ReplayReader> reader, const std::string& name, Start& s, std::string& message) {
  const sv::ReplayHeader& h = reader->header();
  if (h.scene != "Title" && h.scene != "GameScene" && h.scene != "EndScene") {
    message = name + ": starts in a scene this game does not have (\"" + h.scene + "\")";
    return false;
  }
  if (h.game != STARVEIL_VERSION)
    sv::Log::Line("Replay " + name + " was recorded by version " + h.game + " of the game, this is " +
                  STARVEIL_VERSION + ": its checkpoints tell whether it still plays the same");
  s.seed = h.seed;
  s.scene = h.scene;
  s.ads = h.ads;
  sv::Ads::Config c = sv::Ads::config();
  c.simulated = h.simulated;
  sv::Ads::SetConfig(c);
  sv::Store::SetMedium(sv::MakeMemoryStore(h.store));
  s.replay = std::make_unique<ReplayPlayer>(std::move(reader), name);
  return true;
}

#ifndef STARVEIL_HAVE_WEB  // the browser's game has no files to record into yet
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec1, ec2;
  auto ca = std::filesystem::weakly_canonical(a, ec1), cb = std::filesystem::weakly_canonical(b, ec2);
  return !ec1 && !ec2 && ca == cb;
}

// Before any window opens: the replay is read, or the saved data, and what
// this run is recorded into is made. A message and false when it cannot be.
bool Prepare(const CommandLine& o, Start& s, std::string& message) {
  if (!o.replay.empty()) {
    std::string why;
    auto reader = sv::ReplayReader::Open(o.replay, why);
    if (!reader || !StartReplay(std::move(reader), o.replay, s, why)) {
      message = "--replay: " + why;
      return false;
    }
    return true;
  }
  s.seed = o.seed ? *o.seed : sv::Random::EntropySeed();
  s.scene = o.scene;
  s.ads = o.ads;
  LoadAdsConfig(o);
  const std::string storePath = o.store.empty() ? sv::DefaultStorePath() : o.store;
  sv::Store::SetMedium(sv::MakeFileStore(storePath));

  sv::ReplayHeader h;
  h.game = STARVEIL_VERSION;
  h.seed = s.seed;
  h.scene = s.scene;
  h.frameTime = 1.0f / 60.0f;
  h.ads = s.ads;
  h.simulated = sv::Ads::config().simulated;
  h.store = sv::Store::data();
  s.recorder = std::make_unique<ReplayRecorder>(h);
  if (!o.record.empty()) {
    std::string why;
    if (!storePath.empty() && SameFile(o.record, storePath)) {
      message = "--record: " + o.record + " is the saved data's file; a replay never goes over it";
      return false;
    }
    if (!s.recorder->AddFile(o.record, why)) {
      message = "--record: cannot write " + o.record + " (" + why + ")";
      return false;
    }
  }
  // The last game is always kept beside the saved data.
  {
    std::string last = (std::filesystem::path(storePath).parent_path() / "last.replay").string();
    std::string why;
    if (SameFile(last, storePath) || (!o.record.empty() && SameFile(last, o.record))) {
      // Nothing more to keep: it is the saved data, or --record's file.
    } else if (!s.recorder->AddFile(last, why)) {
      sv::Log::Line("Could not keep the replay " + last + " (" + why + "); playing on without it");
    }
  }
  return true;
}
#endif

// Loads the scene data and boots the first scene; shared by every backend.
void Boot(Start& s) {
  sv::Random::Seed(s.seed);
  sv::Sprites::LoadFolder(sv::Resources::root() + "/sprites");
  sv::Templates::LoadFolder(sv::Resources::root() + "/templates");
  sv::Ads::SetProvider(s.ads == "none" ? sv::Ads::MakeNeverFillProvider()
                                       : sv::Ads::MakeSimulatedProvider(sv::Ads::config().simulated));
  RegisterGame();
  BootGame(s.scene);
  if (s.recorder) s.recorder->Start();
}

#ifndef STARVEIL_HAVE_WEB
// A replay's end: whether it played as recorded, said on standard error when not.
int FinishReplay(ReplayPlayer& replay) {
  if (replay.Finish(sv::Application::quitRequested())) {
    sv::Log::Line(replay.message());
    return 0;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "starveil: %s\n", replay.message().c_str());
  return 1;
}
#endif

#ifdef STARVEIL_HAVE_WEB
// The largest replay the page fetches: hours of play.
constexpr size_t kMostReplayBytes = 64u << 20;

// The page's game: its saved data in the browser; or a replay's game (when
// `reader` is given), from its own saved data in memory, at its own frames,
// played by nothing but its input. `replayWhy` says why a replay the page
// asked for is not played (the game then plays as usual).
int PlayInPage(const CommandLine& o, const std::string& pageNote, const std::function<void(float)>& beforeFrame,
               std::unique_ptr<sv::ReplayReader> reader, std::string replayWhy) {
  // The frames go on after this returns: what they use lives with them.
  auto start = std::make_shared<Start>();
  if (reader && !StartReplay(std::move(reader), o.replay, *start, replayWhy)) reader.reset();
  sv::WebOptions w;
  w.seconds = o.seconds;
  if (start->replay) {
    w.replay = true;
    w.fast = o.report;  // a report run is watched for its end
    w.frameTime = [start](float& dt) { return start->replay->BeforeFrame(dt); };
    w.nextFrameTime = [start] { return start->replay->PeekTime(); };
    w.afterFrame = [start](long) { return start->replay->AfterFrame(); };
    w.finish = [start] {
      // Played as recorded: the log says so; not: the player is told too.
      if (start->replay->Finish(sv::Application::quitRequested()))
        sv::Log::Line(start->replay->message());
      else
        sv::TellOnPage(start->replay->message());
    };
  } else {
    start->seed = o.seed ? *o.seed : sv::Random::EntropySeed();
    start->scene = o.scene;
    start->ads = o.ads;
    w.beforeFrame = beforeFrame;
    if (o.report) {
      // As the headless game runs: frames of exactly 1/60 s, a minute unless told.
      w.seconds = o.seconds > 0 ? o.seconds : 60;
      w.fast = true;
      w.frameTime = [](float& dt) {
        dt = 1.0f / 60.0f;
        return true;
      };
    }
  }
  if (o.report) w.report = [](long f, double s) { return GameReportJson(f, s); };
  return sv::RunWeb(w, [&] {
    if (!pageNote.empty()) sv::Log::Line(pageNote);
    if (!replayWhy.empty()) sv::TellOnPage("Replay not played: " + replayWhy + "; playing as usual");
    if (!start->replay) {
      sv::Store::SetMedium(sv::MakeBrowserStore());
      LoadAdsConfig(o);
    }
    Boot(*start);
  });
}
#endif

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

#ifdef STARVEIL_HAVE_DESKTOP
  const bool windowed = !o.headless;
#else
  const bool windowed = false;
#endif
  // The log goes where this run shows it from its first line on (the saved
  // data and the advert settings are read before any backend starts): a
  // headless run's standard output; a window's terminal only with --verbose.
  if (!windowed) sv::Log::SetSink(sv::Log::Sink::Stdout);
  else if (!o.verbose) sv::Log::SetSink(sv::Log::Sink::None);

  Start start;
  if (std::string message; !Prepare(o, start, message)) {
    std::fprintf(stderr, "starveil: %s\n", message.c_str());
    return 2;
  }
  HashPrinter hashes(o.hashEvery);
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
  if (o.replay.empty()) return PlayInPage(o, pageNote, beforeFrame, nullptr, "");
  // The replay comes from the page's site first; the game starts once it is
  // here, or plays as usual once it is known not to come.
  sv::Log::SetSink(sv::Log::Sink::Stdout);
  sv::FetchFromSite(o.replay, kMostReplayBytes, [o, pageNote](bool ok, std::string bytes) {
    std::string why;
    std::unique_ptr<sv::ReplayReader> reader;
    if (ok) reader = sv::ReplayReader::FromText(std::move(bytes), o.replay, why);
    else why = o.replay + ": " + bytes;
    CommandLine played = o;
    if (!reader) played.replay.clear();
    PlayInPage(played, pageNote, {}, std::move(reader), why);
  });
  return 0;  // the game starts when the browser has the answer
#else
#ifdef STARVEIL_HAVE_DESKTOP
  if (!o.headless) {
    sv::DesktopOptions d;
    d.beforeFrame = beforeFrame;
    d.width = o.width;
    d.height = o.height;
    d.fullscreen = o.fullscreen;
    d.renderer = o.renderer == "gl"         ? sv::DesktopOptions::Renderer::Gl
                 : o.renderer == "software" ? sv::DesktopOptions::Renderer::Software
                                            : sv::DesktopOptions::Renderer::Auto;
    d.seconds = o.seconds;
    d.screenshot = o.screenshot;
    if (start.replay) {
      d.replayPeek = [&] { return start.replay->PeekTime(); };
      d.replayFrame = [&](float& dt) { return start.replay->BeforeFrame(dt); };
    }
    d.afterFrame = [&](long frames) {
      hashes.AfterFrame(frames);
      return !start.replay || start.replay->AfterFrame();
    };
    int status = sv::RunDesktop(d, [&] { Boot(start); });
    if (start.recorder) start.recorder->Finish();
    if (start.replay && status == 0) status = FinishReplay(*start.replay);
    return status;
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
  if (start.replay) {
    h.seconds = o.seconds;  // all of it, unless cut short
    h.frameTime = [&](float& dt) { return start.replay->BeforeFrame(dt); };
  }
  int stageSeen = 0;
  h.afterFrame = [&](long frames) {
    if (o.storeChurn) {
      sv::Store::SetInt("StoreChurn", static_cast<int>(frames));
      sv::Store::Flush();
    }
    hashes.AfterFrame(frames);
    if (!(!start.replay || start.replay->AfterFrame())) return false;
    if (o.untilStage > 0) {
      // Each stage's start, once, with what the process holds then (soak runs).
      int stage = PlayedStage();
      if (stage > stageSeen) {
        stageSeen = stage;
        std::printf("stage %d begins at frame %ld, resident memory %ld kB\n", stage, frames, sv::ResidentKb());
        std::fflush(stdout);
        if (stage >= o.untilStage) return false;
      }
    }
    return true;
  };
  h.finish = [&] {
    if (start.recorder) start.recorder->Finish();
    return start.replay ? FinishReplay(*start.replay) : 0;
  };
  return sv::RunHeadless(h, [&] { Boot(start); }, [](long f, double s) { return GameReportJson(f, s); });
#endif
}
