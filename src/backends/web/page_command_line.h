// The page's address is the browser game's command line: "?autoplay&seed=7"
// plays as `--autoplay --seed 7` does. Only the options that mean something
// in a page are taken from it (autoplay, seed, seconds, report, scene, ads,
// replay); anything else in the query (a shared link's tags) is left alone.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "scenes/command_line.h"

namespace sv::web {

// Whether a replay named by the page may be fetched: a plain path relative
// to the page, so a file of its own site ("boss.replay", "replays/boss.replay"):
// parts of letters, digits, ".", "_" and "-" between single "/", none of them
// "." or "..", at most 200 characters. Nothing that makes an address of its
// own (a scheme, a host, a leading "/") or that the browser would read
// again as something else ("%2e%2e", "\\", "?", "#").
bool IsSitePath(std::string_view path);

// The command-line words the query (with or without its leading "?") stands for.
// `ignored` gets the names of the parameters the game does not take;
// `refusedReplay` a replay that is no IsSitePath (left out of the words).
std::vector<std::string> ArgsFromQuery(std::string_view query, std::vector<std::string>* ignored = nullptr,
                                       std::string* refusedReplay = nullptr);

// Reads the query into `out` as the command line would. A value the command
// line refuses leaves `out` as it was: the game plays as usual; so does a
// replay that is not one of this site's files. Returns one line for the log
// when something was not used (control characters in it shown as \xNN), else "".
std::string CommandLineFromQuery(std::string_view query, CommandLine& out);

}  // namespace sv::web
