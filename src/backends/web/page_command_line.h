// The page's address is the browser game's command line: "?autoplay&seed=7"
// plays as `--autoplay --seed 7` does. Only the options that mean something
// in a page are taken from it (autoplay, seed, seconds, report, scene, ads);
// anything else in the query (a shared link's tags) is left alone.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "scenes/command_line.h"

namespace sv::web {

// The command-line words the query (with or without its leading "?") stands for.
// `ignored` gets the names of the parameters the game does not take.
std::vector<std::string> ArgsFromQuery(std::string_view query, std::vector<std::string>* ignored = nullptr);

// Reads the query into `out` as the command line would. A value the command
// line refuses leaves `out` as it was: the game plays as usual. Returns a line
// for the log when something was not used, else "".
std::string CommandLineFromQuery(std::string_view query, CommandLine& out);

}  // namespace sv::web
