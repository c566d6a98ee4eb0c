/*
 * Turns the query of the page's address into command line options. CommandLineFromQuery has
 * ArgsFromQuery split and decode the query into words, keeping only names in kOptions and replay
 * paths that IsSitePath accepts, then gives the words to ParseCommandLine. What was refused or not
 * understood comes back as one line of text for the log, empty when there is nothing to tell.
 */
#include "backends/web/page_command_line.h"

#include <array>

namespace sv::web {

namespace {

struct Option {
  std::string_view name;
  bool takesValue;
};
constexpr std::array<Option, 7> kOptions{{{"autoplay", false},
                                          {"report", false},
                                          {"seed", true},
                                          {"seconds", true},
                                          {"scene", true},
                                          {"ads", true},
                                          {"replay", true}}};
constexpr size_t kMostSitePath = 200;
constexpr size_t kMostShown = 120;  // of a refused value in the log

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "a%20b" and "a+b" are "a b"; a stray "%" stays as it is.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A; the two digits are then skipped.
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The page's words go into one log line: a control character is shown as \xNN.
std::string OneLine(std::string_view s) {
  std::string out;
  for (char c : s) {
    // Unsigned, so bytes from 0x80 up, as in UTF-8 letters, pass unchanged instead of comparing as
    // negative. A newline, 10, becomes \x0a: 10 >> 4 is 0 and 10 & 15 picks the a.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
    } else {
      constexpr const char* kHex = "0123456789abcdef";
      out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
    }
  }
  return out;
}

const Option* Find(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace

// Accepts "replays/boss.replay" by checking "replays" and then "boss.replay"; "replays/" fails, as
// an empty part follows its slash.
bool IsSitePath(std::string_view path) {
  if (path.empty() || path.size() > kMostSitePath) return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // An empty part is a leading "/" (this host's root), a "//" (another
    // host) or a trailing "/" (a folder, not a file).
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == '_' || c == '-';
      if (!plain) return false;  // ':' (a scheme), '\\', '%' (read as ".." again), '?', '#', blanks...
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::vector<std::string> ArgsFromQuery(std::string_view query, std::vector<std::string>* ignored,
                                       std::string* refusedReplay) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> args;
  while (!query.empty()) {
    // With no & left, amp is npos: part takes all the rest and query becomes empty, which ends the
    // loop.
    size_t amp = query.find('&');
    std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    size_t eq = part.find('=');
    // Decoded only after the split, so a %26 or %3D inside a value stays part of it.
    std::string name = Unescape(part.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    std::string value = hasValue ? Unescape(part.substr(eq + 1)) : std::string();
    const Option* o = Find(name);
    if (!o) {
      if (ignored) ignored->push_back(name);
      continue;
    }
    // An empty replay value passes through to the parser; of several refused paths the last is
    // kept.
    if (name == "replay" && !value.empty() && !IsSitePath(value)) {
      if (refusedReplay) *refusedReplay = value;
      continue;
    }
    // A flag is on as "autoplay", "autoplay=", "autoplay=1" or "autoplay=true"; 0 and false leave
    // it off silently, and something like "autoplay=yes" is reported as ignored.
    if (o->takesValue) {
      args.push_back("--" + name);
      args.push_back(value);  // an empty one is the command line's to refuse
    } else if (!hasValue || value.empty() || value == "1" || value == "true") {
      args.push_back("--" + name);
    } else if (value != "0" && value != "false") {
      if (ignored) ignored->push_back(name + "=" + value);
    }
  }
  return args;
}

std::string CommandLineFromQuery(std::string_view query, CommandLine& out) {
  std::vector<std::string> ignored;
  std::string refusedReplay;
  std::vector<std::string> words = ArgsFromQuery(query, &ignored, &refusedReplay);
  // argv points into the strings of words, which must stay unchanged until parsing is done. The
  // first entry fills the program name's place.
  std::vector<const char*> argv{"starveil"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  // Parsed into a copy, so a refused command line leaves the caller's values in out untouched.
  CommandLine parsed = out;
  std::string message;
  const CommandLineResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed, message);
  std::vector<std::string> notes;
  if (!refusedReplay.empty()) {
    std::string shown = refusedReplay.size() > kMostShown ? refusedReplay.substr(0, kMostShown) + "..." : refusedReplay;
    notes.push_back("The page's address names a replay the game does not fetch (\"" + shown +
                    "\"; it takes one of this site's files by a plain relative path, like replays/boss.replay)");
  }
  if (r == CommandLineResult::Run)
    out = parsed;
  else
    notes.push_back("The page's address asks for what the game cannot do (" +
                    (message.empty() ? std::string("no game options") : message) + ")");
  if (!notes.empty()) notes.back() += "; playing as usual";
  // Added after "playing as usual", as unknown names alone do not keep the other options from
  // taking effect.
  if (!ignored.empty()) {
    std::string names;
    for (const std::string& n : ignored) names += (names.empty() ? "" : ", ") + n;
    notes.push_back("the game takes nothing from the page's " + names);
  }
  std::string note;
  for (const std::string& n : notes) note += (note.empty() ? "" : "; ") + n;
  return OneLine(note);
}

}  // namespace sv::web
