// The command line of the one binary. Numbers are read strictly: digits (and
// for seconds one decimal point), no blanks, signs, exponents, "inf" or "nan",
// and nothing beyond the flag's range.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
  bool headless = false;
  bool report = false;
  double seconds = 0;  // 0: the default of the backend
  std::optional<uint64_t> seed;
  std::string store;
  std::string resources;
  int width = 540, height = 960;
  bool fullscreen = false;
  std::string renderer = "auto";  // "auto", "gl" or "software": who draws the window
  std::string screenshot;
  std::string ads = "simulated";  // "simulated" or "none"
  std::string adConfig;           // advert identifiers over resources/ads.json
  bool autoplay = false;          // the automatic player steers and taps
  std::string scene = "Title";    // the first scene: "Title", "GameScene" or "EndScene"
  bool verbose = false;           // the window game prints its log lines too
  std::string record;             // write a replay of this run here
  std::string replay;             // play this replay instead of the player
  long hashEvery = 0;             // print the state hash every this many frames (0: never)
  bool storeChurn = false;        // tests: save over and over, as fast as the disk takes it
  int untilStage = 0;             // headless: stop once this stage begins (0: never)
};

enum class CommandLineResult { Run, Help, Version, Bad };

extern const char* const kUsage;

// Reads argv[1..argc). On Bad, `message` says which flag or value is wrong.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& message);
