/*
 * Turns the program's arguments into a filled CommandLine, or into a verdict to show help, show
 * the version or refuse the run. ParseCommandLine walks argv once from left to right, and small
 * strict readers turn number texts into values that are range-checked before they are stored. The
 * first wrong flag or value ends the walk with one message. Conflicts with a replay are judged
 * after the walk, so the order in which flags were typed does not matter to them.
 */
#include "scenes/command_line.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// would otherwise be private to its source file.
const char* const kUsage =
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
    "  --renderer auto|gl|software\n"
    "                         who draws the window: GL, or the game itself on the CPU; auto\n"
    "                         (default) draws on the CPU where GL is a software rasterizer\n"
    "  --screenshot PATH      save a PNG of the last frame before quitting (window)\n"
    "  --ads simulated|none   adverts: an in-game advert card (default) or none that ever fill\n"
    "  --ad-config FILE       advert identifiers and timings over resources/ads.json\n"
    "  --autoplay             the game plays itself: steers, bombs, taps through the panels\n"
    "  --scene NAME           start in Title (default), GameScene or EndScene\n"
    "  --verbose              the window game prints its log on the terminal too\n"
    "  --record FILE          keep a replay of this run in FILE (the last run is always kept\n"
    "                         as last.replay beside the saved data)\n"
    "  --replay FILE          play FILE's game again as recorded: headless, or in the window at\n"
    "                         its own speed (hold Tab or F to run eight times as fast, Esc stops)\n"
    "  --hash-every N         print the game's state hash every N frames\n"
    "  --store-churn          for tests: save over and over, as fast as the disk takes it\n"
    "  --until-stage N        headless: stop once stage N begins (1 is the first); tells each\n"
    "                         stage's start with the frame and the memory in use, for soak runs\n"
    "  --help, --version\n";

namespace {

constexpr double kMaxSeconds = 1e7;  // about four months of play
// The error messages spell out these limits as text, as they do for the other limits here, so a
// changed constant needs its message changed too.
constexpr int kMinPixels = 64, kMaxPixels = 16384;
// Fits a 32-bit long, whose largest value is 2147483647, so the later cast loses nothing on
// platforms where long is that narrow.
constexpr uint64_t kMaxHashEvery = 1000000000;
constexpr uint64_t kMaxStage = 1000000;

bool AllDigits(std::string_view s) {
  // An empty text counts as no number; this is also what makes PlainDecimal turn down ".5" and
  // "5.", where one side of the point is empty.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "90", "2.5", "007": digits with at most one point between digits.
std::optional<double> PlainDecimal(std::string_view s) {
  size_t dot = s.find('.');
  // Only the first point splits the text, so "1.2.3" leaves "2.3" on the right, whose own point
  // fails the digit test.
  bool ok = dot == std::string_view::npos ? AllDigits(s) : AllDigits(s.substr(0, dot)) && AllDigits(s.substr(dot + 1));
  if (!ok) return std::nullopt;
  // The copy supplies the terminating zero that strtod needs and a string_view does not promise.
  return std::strtod(std::string(s).c_str(), nullptr);
}

// Digits only, and it must fit in 64 bits.
std::optional<uint64_t> WholeNumber(std::string_view s) {
  if (!AllDigits(s)) return std::nullopt;
  uint64_t v = 0;
  // Digits alone can still be too large: 18446744073709551616 is one past the 64-bit maximum, and
  // from_chars reports it through ec instead of wrapping round.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string Quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q += s;
  q += '"';
  return q;
}

}  // namespace

// Expects `o` to arrive with its defaults, since only the fields of given flags are written. A
// repeated flag's last value wins. On Help, Version or Bad, `o` keeps whatever was read before the
// stop, and `message` is written only on Bad.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, CommandLine& o, std::string& message) {
  auto bad = [&](std::string what) {
    message = std::move(what);
    return CommandLineResult::Bad;
  };
  std::vector<std::string_view> given;  // the flags that set what a replay brings along
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // The flag's value, or nothing when the command line ends first.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      // Stepping i here makes the loop pass over the value. Whatever follows is taken as it
      // stands, even another flag: "--store --headless" sets the store path to "--headless".
      return std::string_view(argv[++i]);
    };
    // Answers at once, so arguments after it are never looked at: "--help --bogus" gives Help,
    // while "--bogus --help" gives Bad.
    if (a == "--help" || a == "-h") return CommandLineResult::Help;
    if (a == "--version") return CommandLineResult::Version;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--store-churn") {
      o.storeChurn = true;
    } else if (a == "--seconds" || a == "--seed" || a == "--store" || a == "--resources" || a == "--width" ||
               a == "--height" || a == "--screenshot" || a == "--ads" || a == "--ad-config" || a == "--scene" ||
               a == "--record" || a == "--replay" || a == "--hash-every" || a == "--until-stage" ||
               a == "--renderer") {
      auto v = value();
      if (!v) return bad(std::string(a) + " needs a value");
      if (a == "--seed" || a == "--store" || a == "--ads" || a == "--ad-config" || a == "--scene" || a == "--record")
        given.push_back(a);
      if (a == "--seconds") {
        auto s = PlainDecimal(*v);
        // Zero is refused because CommandLine uses 0 for the backend's default. A digit string too
        // long for a double becomes infinity and fails the upper bound.
        if (!s || !(*s > 0 && *s <= kMaxSeconds))
          return bad("--seconds must be a number of seconds above 0 and at most 10000000 (like 90 or 2.5), not " +
                     Quoted(*v));
        o.seconds = *s;
      } else if (a == "--seed") {
        auto s = WholeNumber(*v);
        if (!s) return bad("--seed must be a whole number from 0 to 18446744073709551615, not " + Quoted(*v));
        o.seed = *s;
      } else if (a == "--hash-every") {
        auto s = WholeNumber(*v);
        if (!s || *s < 1 || *s > kMaxHashEvery)
          return bad("--hash-every must be a whole number of frames from 1 to 1000000000, not " + Quoted(*v));
        o.hashEvery = static_cast<long>(*s);
      } else if (a == "--until-stage") {
        auto s = WholeNumber(*v);
        if (!s || *s < 1 || *s > kMaxStage)
          return bad("--until-stage must be a whole number of a stage from 1 to 1000000, not " + Quoted(*v));
        o.untilStage = static_cast<int>(*s);
      } else if (a == "--width" || a == "--height") {
        auto s = WholeNumber(*v);
        // Compared as 64-bit values before the cast to int, so a huge number cannot wrap into the
        // allowed range.
        if (!s || *s < static_cast<uint64_t>(kMinPixels) || *s > static_cast<uint64_t>(kMaxPixels))
          return bad(std::string(a) + " must be a whole number of pixels from 64 to 16384, not " + Quoted(*v));
        (a == "--width" ? o.width : o.height) = static_cast<int>(*s);
      } else if (a == "--ads") {
        if (*v != "simulated" && *v != "none")
          return bad("--ads must be \"simulated\" or \"none\", not " + Quoted(*v));
        o.ads = *v;
      } else if (a == "--renderer") {
        if (*v != "auto" && *v != "gl" && *v != "software")
          return bad("--renderer must be \"auto\", \"gl\" or \"software\", not " + Quoted(*v));
        o.renderer = *v;
      } else if (a == "--scene") {
        if (*v != "Title" && *v != "GameScene" && *v != "EndScene")
          return bad("--scene must be \"Title\", \"GameScene\" or \"EndScene\", not " + Quoted(*v));
        // The flags handled up to here refuse an empty value through their own checks; the
        // free-text ones below share this test, so it must stay ahead of them.
        o.scene = *v;
      } else if (v->empty()) {
        return bad(std::string(a) + (a == "--resources"                    ? " needs a folder"
                                     : a == "--ad-config" || a == "--replay" ? " needs a file"
                                                                             : " needs a path"));
      } else if (a == "--record") {
        o.record = *v;
      } else if (a == "--replay") {
        o.replay = *v;
      } else if (a == "--ad-config") {
        o.adConfig = *v;
        // Opened only to prove it can be read, then closed; the contents are not examined here.
        if (std::FILE* f = std::fopen(o.adConfig.c_str(), "rb"))
          std::fclose(f);
        else
          return bad("--ad-config: cannot read " + Quoted(*v));
      } else if (a == "--store") {
        o.store = *v;
      } else if (a == "--resources") {
        o.resources = *v;
      } else {
        // Only --screenshot is left by now. A value flag added to the list above without a branch
        // of its own would end up here and overwrite the screenshot path.
        o.screenshot = *v;
      }
    } else {
      return bad("unknown option " + Quoted(a));
    }
  }
  // A replay brings its own seed, saved data, first scene and adverts, and
  // its own player.
  if (!o.replay.empty()) {
    // These two carry no value and so were not noted during the walk; added last, they are named
    // only when no earlier conflict exists: "--autoplay --seed 5 --replay f" complains about
    // --seed.
    if (o.autoplay) given.push_back("--autoplay");
    if (o.storeChurn) given.push_back("--store-churn");
    if (!given.empty())
      return bad("--replay plays the game as it was recorded: " + std::string(given.front()) + " cannot go with it");
  }
  return CommandLineResult::Run;
}
