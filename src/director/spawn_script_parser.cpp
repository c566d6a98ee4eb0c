/*
 * Turns spawn script text into a list of timed spawns, stopping at the first line it can't use.
 * The main loop cuts one line at a time off the remaining text, splits it into delay, type and
 * point, and hands the number fields to strict digit-only readers. A delay that is too long
 * becomes a warning and is capped, while other bad input ends the parse. The views used along the
 * way point into the caller's text; the type is copied into its entry.
 */
#include <cctype>
#include <cstdlib>
#include <string>

#include "director/spawn_script.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// An empty view is refused, which is how ParseDelay turns down ".5" and "5.": one side of the
// point is empty there.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Seconds: digits with an optional fractional part after a point ("0.5", "2").
bool ParseDelay(std::string_view field, float& out) {
  std::string_view s = TrimBlanks(field);
  size_t dot = s.find('.');
  // The split is at the first point, so "1.2.3" fails because "2.3" is not all digits. Signs,
  // exponents, "inf" and "nan" fail too, before strtof could accept them.
  bool ok = dot == std::string_view::npos
                ? AllDigits(s)
                : AllDigits(s.substr(0, dot)) && AllDigits(s.substr(dot + 1));
  if (!ok) return false;
  // Too many digits for a float reads as infinity; the caller cuts it.
  out = std::strtof(std::string(s).c_str(), nullptr);
  return true;
}

// "123456789012345678901234567890" -> "1234567890...", for a log line.
std::string Shortened(std::string_view s) {
  constexpr size_t kShown = 24;
  return s.size() <= kShown ? std::string(s) : std::string(s.substr(0, kShown)) + "...";
}

bool ParsePoint(std::string_view field, int& out) {
  std::string_view s = TrimBlanks(field);
  if (!AllDigits(s)) return false;
  while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
  // Anything longer than two digits is out of range anyway; never overflow.
  out = s.size() > 2 ? 999 : std::atoi(std::string(s).c_str());
  return true;
}

// Splits off the next line; `rest` moves past its line break.
std::string_view NextLine(std::string_view& rest) {
  size_t end = rest.find_first_of("\r\n");
  std::string_view line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
  } else {
    // "\r\n" counts as one break, or line numbers would double and an empty line would appear
    // between entries. A break at the very end leaves `rest` empty, so it adds no line.
    size_t skip = (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1;
    rest.remove_prefix(end + skip);
  }
  return line;
}

// Builds a fresh result, so entries and warnings gathered before the failure are not returned.
SpawnScriptResult Fail(int line, std::string problem) {
  SpawnScriptResult r;
  r.line = line;
  r.problem = std::move(problem);
  return r;
}

}  // namespace

SpawnScriptResult ParseSpawnScript(std::string_view text, const SpawnLetters& letters) {
  if (text.empty()) return Fail(1, "the script is empty");
  SpawnScriptResult result;
  std::string_view rest = text;
  int lineNo = 0;
  bool hasBoss = false;
  while (!rest.empty()) {
    std::string_view line = NextLine(rest);
    ++lineNo;
    if (line.empty()) return Fail(lineNo, "empty line");
    std::string_view fields[3];
    int count = 0;
    std::string_view cur = line;
    // Stops after three fields, so text after a third comma is ignored: "2,a,5,note" reads like
    // "2,a,5".
    while (count < 3) {
      size_t comma = cur.find(',');
      fields[count++] = cur.substr(0, comma);
      if (comma == std::string_view::npos) break;
      cur.remove_prefix(comma + 1);
    }
    if (count < 3) return Fail(lineNo, "fewer than three fields");
    Spawn s;
    if (!ParseDelay(fields[0], s.delay))
      return Fail(lineNo, "delay \"" + std::string(fields[0]) + "\" is not a number");
    // Written as a negated <= so that infinity is capped, and a NaN would be as well.
    if (!(s.delay <= kMaxSpawnDelay)) {
      result.warnings.push_back("line " + std::to_string(lineNo) + ": delay " + Shortened(TrimBlanks(fields[0])) +
                                " is longer than " + std::to_string(static_cast<int>(kMaxSpawnDelay)) +
                                " s; waiting " + std::to_string(static_cast<int>(kMaxSpawnDelay)) + " s");
      s.delay = kMaxSpawnDelay;
    }
    s.type = std::string(fields[1]);
    if (!ParsePoint(fields[2], s.point))
      return Fail(lineNo, "point \"" + std::string(fields[2]) + "\" is not a whole number");
    // ParsePoint never returns a negative, so the upper bound is enough. "007" arrives as 7 and
    // passes; "1234" arrives as 999 and fails here.
    if (s.point > 8)
      return Fail(lineNo, "point \"" + std::string(TrimBlanks(fields[2])) + "\" is outside 0-8");
    hasBoss = hasBoss || letters.IsBossLetter(s.type);
    result.entries.push_back(std::move(s));
  }
  // One boss anywhere in the script is enough, and it need not come last. The line reported is the
  // last one read.
  if (!hasBoss) return Fail(lineNo, "no boss entry, the stage could never end");
  result.ok = true;
  return result;
}
