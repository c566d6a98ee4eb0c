// Replay files: how they are written and read.
//
// A replay, format version 2, is text in lines that end in LF (no CR), all
// ASCII but the saved data (UTF-8). First a header, one line each, in this
// order:
//
//   starveil-replay 2
//   game 0.1.0                       the version of the game that recorded it
//   seed 1234567                     the random generator's seed, 0 to 2^64-1
//   scene GameScene                  the first scene
//   frame-time 0.0166666675          seconds, above 0 and at most 1
//   ads simulated 1 5 3 0            or "ads none": the simulated adverts'
//                                    fill delay, rewarded and interstitial
//                                    seconds, and every how many loads fail
//   store {"version":1,"int":{...},"float":{...}}
//                                    the saved data as the game read it (the
//                                    store's own format, store.cpp, on one line)
//   input
//
// then one line for each frame that has something in it (frames with nothing
// are counted, not written), and at the end
//
//   end FRAMES FINAL-HASH CHECKSUM
//
// A frame's line is the number of frames with nothing since the previous
// line's frame (since the start, for the first line) and its items, each after
// one blank:
//
//   t0.0172                a new frame time from this frame on (0 to 1 s)
//   d0:-0.25,0.5           touch 0 pressed (began) at a place in the view's
//   m0:-0.2,0.5            own units (x and y -1..1 across and up the 9:16
//   u0:-0.2,0.5            view, whatever the window), moved, released,
//   c0                     or cancelled
//   b                      the back key
//   k+bomb                 a key or a pad's button pressed, by what it does:
//   k-bomb                 left, right, up, down, bomb, confirm or pause;
//                          and let go (format 2 on)
//   s0.5,-0.25             the pads' stick from this frame on, after its
//                          dead zone: x and y -1..1, right and up, never
//                          longer than 1 (format 2 on)
//   #0123456789abcdef      the state hash after this frame (a checkpoint,
//                          every 60 frames), the line's last item
//
// Events are in the order they were fed before the frame; a frame time comes
// first. Numbers are plain decimals ("-0.25", "1e-05"), floats written in the
// fewest digits that read back the same. FRAMES counts every frame played,
// FINAL-HASH is the state hash after the last, and CHECKSUM is FNV-1a (64
// bits) of every byte before it, from the first line's "s" to the blank after
// FINAL-HASH; both in 16 lower-case hex digits.
// Nothing follows the end line's LF.
//
// Versioning. The first line names the format. A later version may add
// header lines and kinds of items (version 2 added the keys' and game pads'
// controls and the stick: "k" and "s" items) or change what one means, and it
// raises the number whenever it does. A replay is worth
// something only if every input in it is understood, so a reader refuses any
// version later than its own, with a message saying the file comes from a
// later version of the game, and reads every earlier one. A file that does not
// begin with "starveil-replay " is not a replay; one that breaks any rule
// above (a line out of place, a number out of range, a touch other than 0,
// too long a line, a missing or wrong end line, a checksum that does not
// match) is damaged, and refused whole.
#include "platform/replay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sv {

namespace {

constexpr const char* kMagic = "starveil-replay ";
constexpr size_t kMaxLine = 1 << 18;         // the longest frame line
constexpr size_t kMaxStoreLine = (1 << 20) + 64;  // the store's file is at most 1 MB
constexpr size_t kMaxItems = 20000;          // events in one frame
constexpr long kMaxFrames = 2147483647;      // a year of play at 60 frames a second
constexpr float kMaxView = 10000;            // a place far outside any window's view

uint64_t Fnv(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ULL;

std::string Hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The fewest digits that read back (by ReadFloat) as the same float.
std::string FloatText(float f) {
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (static_cast<float>(std::strtod(buf, nullptr)) == f) break;
  }
  return buf;
}

bool Digits(std::string_view s) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<uint64_t> ReadWhole(std::string_view s) {
  if (!Digits(s)) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    uint64_t d = static_cast<uint64_t>(c - '0');
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// "-0.25", "3", "1e-05": a sign, digits with at most one point, an exponent.
std::optional<float> ReadFloat(std::string_view s) {
  if (s.empty() || s.size() > 32) return std::nullopt;
  size_t i = 0;
  if (s[i] == '-') ++i;
  size_t digits = 0, start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    size_t frac = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++frac;
    if (frac == 0) return std::nullopt;
    digits += frac;
  }
  if (digits == 0 || i == start) return std::nullopt;
  if (i < s.size() && s[i] == 'e') {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t exp = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
    if (exp == 0 || exp > 3) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double d = std::strtod(std::string(s).c_str(), nullptr);
  float f = static_cast<float>(d);
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

std::optional<uint64_t> ReadHex(std::string_view s) {
  if (s.size() != 16) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  return v;
}

// Splits at single blanks; an empty field (two blanks, a blank at an end) fails.
bool Fields(std::string_view line, std::vector<std::string_view>& out, size_t most) {
  out.clear();
  size_t start = 0;
  for (;;) {
    size_t blank = line.find(' ', start);
    std::string_view f = line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    if (f.empty() || out.size() >= most) return false;
    out.push_back(f);
    if (blank == std::string_view::npos) return true;
    start = blank + 1;
  }
}

bool NameLike(std::string_view s, size_t most, bool dots) {
  if (s.empty() || s.size() > most) return false;
  for (char c : s) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
              (dots && (c == '.' || c == '-' || c == '+'));
    if (!ok) return false;
  }
  return true;
}

const char* KindLetter(FedInput::Kind k) {
  switch (k) {
    case FedInput::Kind::TouchDown: return "d";
    case FedInput::Kind::TouchMove: return "m";
    case FedInput::Kind::TouchUp: return "u";
    case FedInput::Kind::TouchCancel: return "c";
    case FedInput::Kind::Back: return "b";
    case FedInput::Kind::ControlDown: return "k+";
    case FedInput::Kind::ControlUp: return "k-";
    case FedInput::Kind::Stick: return "s";
  }
  return "?";
}

// The controls by name, in the order of Control.
constexpr const char* kControlNames[kControlCount] = {"left", "right", "up", "down", "bomb", "confirm", "pause"};

std::string EventText(const FedInput& e) {
  std::string t = KindLetter(e.kind);
  if (e.kind == FedInput::Kind::Back) return t;
  if (e.kind == FedInput::Kind::ControlDown || e.kind == FedInput::Kind::ControlUp) {
    auto i = static_cast<size_t>(e.control);
    return t + (i < static_cast<size_t>(kControlCount) ? kControlNames[i] : "?");
  }
  if (e.kind == FedInput::Kind::Stick) return t + FloatText(e.view.x) + "," + FloatText(e.view.y);
  t += std::to_string(e.touch);
  if (e.kind == FedInput::Kind::TouchCancel) return t;
  return t + ":" + FloatText(e.view.x) + "," + FloatText(e.view.y);
}

// "X,Y": two numbers each within `most` of 0.
std::optional<Vec2> ReadPair(std::string_view text, float most) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::optional<float> x = ReadFloat(text.substr(0, comma)), y = ReadFloat(text.substr(comma + 1));
  if (!x || !y || std::fabs(*x) > most || std::fabs(*y) > most) return std::nullopt;
  return Vec2{*x, *y};
}

// One item of a frame line (in a file of format `format`): an event, or false with `why`.
bool ReadEvent(std::string_view item, int format, FedInput& e, std::string& why) {
  using K = FedInput::Kind;
  char k = item[0];
  if (item == "b") {
    e = {K::Back, 0, {}};
    return true;
  }
  if ((k == 'k' || k == 's') && format >= 2) {
    if (k == 's') {
      std::optional<Vec2> axis = ReadPair(item.substr(1), 1);
      if (!axis || axis->x * axis->x + axis->y * axis->y > 1.00001f) {
        why = "the stick is not two numbers from -1 to 1, no longer than 1 together";
        return false;
      }
      e = {K::Stick, 0, *axis};
      return true;
    }
    std::string_view name = item.size() > 2 ? item.substr(2) : std::string_view();
    if (item.size() < 2 || (item[1] != '+' && item[1] != '-')) {
      why = "a key that is neither pressed (k+) nor let go (k-)";
      return false;
    }
    for (int i = 0; i < kControlCount; ++i)
      if (name == kControlNames[i]) {
        e = {item[1] == '+' ? K::ControlDown : K::ControlUp, 0, {}, static_cast<Control>(i)};
        return true;
      }
    why = "\"" + std::string(name.substr(0, 24)) + "\" is no control of this game's";
    return false;
  }
  if (k != 'd' && k != 'm' && k != 'u' && k != 'c') {
    why = "\"" + std::string(item.substr(0, 24)) + "\" is no kind of input this game knows";
    return false;
  }
  e.kind = k == 'd' ? K::TouchDown : k == 'm' ? K::TouchMove : k == 'u' ? K::TouchUp : K::TouchCancel;
  std::string_view rest = item.substr(1);
  size_t colon = rest.find(':');
  std::string_view id = rest.substr(0, colon);
  if (id != "0") {
    why = Digits(id) ? "touch " + std::string(id.substr(0, 12)) + ": this game knows touch 0 only"
                     : "a touch without its number";
    return false;
  }
  e.touch = 0;
  e.view = {};
  if (k == 'c') {
    if (colon == std::string_view::npos) return true;
    why = "a cancelled touch has no place";
    return false;
  }
  if (colon == std::string_view::npos) {
    why = "a touch without its place";
    return false;
  }
  std::optional<Vec2> place = ReadPair(rest.substr(colon + 1), kMaxView);
  if (!place) {
    why = "a touch's place is not two numbers from -10000 to 10000";
    return false;
  }
  e.view = *place;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- writing

ReplayWriter::ReplayWriter(const ReplayHeader& h, Out out) : out_(std::move(out)), sum_(kFnvStart), dt_(h.frameTime) {
  std::string head = kMagic + std::to_string(kReplayFormat) + "\n";
  head += "game " + h.game + "\n";
  head += "seed " + std::to_string(h.seed) + "\n";
  head += "scene " + h.scene + "\n";
  head += "frame-time " + FloatText(h.frameTime) + "\n";
  if (h.ads == "none") {
    head += "ads none\n";
  } else {
    head += "ads simulated " + FloatText(h.simulated.fillDelay) + " " + FloatText(h.simulated.rewardedSeconds) + " " +
            FloatText(h.simulated.interstitialSeconds) + " " + std::to_string(h.simulated.failEvery) + "\n";
  }
  head += "store " + StoreTextOneLine(h.store) + "\n";
  head += "input\n";
  Put(head);
}

void ReplayWriter::Put(std::string_view bytes) {
  sum_ = Fnv(sum_, bytes);
  out_(bytes);
}

void ReplayWriter::FlushLine() {
  if (line_.empty()) return;
  long frame = frames_ - 1;
  Put(std::to_string(frame - lastLine_ - 1) + line_ + "\n");
  lastLine_ = frame;
  line_.clear();
}

void ReplayWriter::Frame(float dt, const std::vector<FedInput>& events) {
  if (ended_) return;
  FlushLine();
  ++frames_;
  if (!(dt == dt_) && std::isfinite(dt)) {
    line_ += " t" + FloatText(dt);
    dt_ = dt;
  }
  for (const FedInput& e : events) {
    line_ += " ";
    line_ += EventText(e);
  }
}

void ReplayWriter::Check(uint64_t stateHash) {
  if (ended_ || frames_ == 0) return;
  line_ += " #" + Hex(stateHash);
}

void ReplayWriter::End(uint64_t finalHash) {
  if (ended_) return;
  FlushLine();
  ended_ = true;
  std::string end = "end " + std::to_string(frames_) + " " + Hex(finalHash) + " ";
  sum_ = Fnv(sum_, end);
  out_(end + Hex(sum_) + "\n");
}

// ---------------------------------------------------------------- reading

// One pass over the file's lines, shared by the check and the playing.
struct ReplayReader::Pass {
  std::unique_ptr<std::istream> in;
  std::string name;
  long lineNo = 0;
  uint64_t sum = kFnvStart;
  std::string line;
  bool atEof = false;

  // The next line without its LF into `line`; false at the end of the bytes.
  // A line past `most` bytes, or without its LF, fails with `why`.
  bool NextLine(size_t most, std::string& why) {
    line.clear();
    std::streambuf* sb = in->rdbuf();
    for (;;) {
      int c = sb->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        ++lineNo;
        if (line.empty()) {
          atEof = true;
          return false;
        }
        why = Where() + "the file ends inside a line (cut short?)";
        return false;
      }
      if (c == '\n') break;
      if (line.size() >= most) {
        ++lineNo;
        why = Where() + "a line longer than any replay writes";
        return false;
      }
      line.push_back(static_cast<char>(c));
    }
    ++lineNo;
    return true;
  }
  std::string Where() const { return name + ": line " + std::to_string(lineNo) + ": "; }

  // Body state.
  int format = kReplayFormat;  // the file's
  float dt = 0;
  long frame = 0;           // frames handed out (the second pass)
  long lastLine = -1;       // the frame of the last line read
  bool ended = false;
  long endFrames = 0;
  uint64_t endHash = 0, endSum = 0;
  // The line read ahead: its frame and items.
  bool haveLine = false;
  long lineFrame = 0;
  std::optional<float> lineDt;
  std::vector<FedInput> lineEvents;
  std::optional<uint64_t> lineCheck;
  std::vector<std::string_view> fields;

  // Reads the next body line, or the end line; false with `why` on damage.
  bool ReadBody(std::string& why) {
    haveLine = false;
    uint64_t before = sum;
    if (!NextLine(kMaxLine, why)) {
      if (why.empty()) why = Where() + "the file ends before its end line (cut short?)";
      return false;
    }
    sum = Fnv(Fnv(sum, line), "\n");
    if (line.rfind("end ", 0) == 0) {
      if (!Fields(line, fields, 5) || fields.size() != 4) return Bad(why, "the end line is not \"end FRAMES HASH CHECKSUM\"");
      auto n = ReadWhole(fields[1]);
      auto h = ReadHex(fields[2]), s = ReadHex(fields[3]);
      if (!n || !h || !s || *n > static_cast<uint64_t>(kMaxFrames))
        return Bad(why, "the end line is not \"end FRAMES HASH CHECKSUM\"");
      if (static_cast<long>(*n) <= lastLine) return Bad(why, "the end line counts fewer frames than the lines before it");
      if (*s != Fnv(before, std::string_view(line).substr(0, line.size() - 16)))
        return Bad(why, "the checksum does not match: the file is damaged");
      ended = true;
      endFrames = static_cast<long>(*n);
      endHash = *h;
      endSum = *s;
      return true;
    }
    if (!Fields(line, fields, kMaxItems + 1)) return Bad(why, "not a frame's line (blanks out of place, or too many items)");
    auto skip = ReadWhole(fields[0]);
    if (!skip || *skip >= static_cast<uint64_t>(kMaxFrames - 1 - lastLine))
      return Bad(why, "a frame's line must begin with the count of frames before it");
    if (fields.size() < 2) return Bad(why, "a frame's line with nothing in it");
    lineFrame = lastLine + 1 + static_cast<long>(*skip);
    lineDt.reset();
    lineEvents.clear();
    lineCheck.reset();
    for (size_t i = 1; i < fields.size(); ++i) {
      std::string_view item = fields[i];
      if (lineCheck) return Bad(why, "something after the checkpoint, which comes last");
      if (item[0] == 't') {
        if (i != 1) return Bad(why, "a frame time after the events, which come after it");
        auto t = ReadFloat(item.substr(1));
        if (!t || !(*t >= 0 && *t <= 1)) return Bad(why, "a frame time that is not seconds from 0 to 1");
        lineDt = *t;
      } else if (item[0] == '#') {
        lineCheck = ReadHex(item.substr(1));
        if (!lineCheck) return Bad(why, "a checkpoint that is not 16 hex digits");
      } else {
        FedInput e;
        std::string what;
        if (!ReadEvent(item, format, e, what)) return Bad(why, what);
        lineEvents.push_back(e);
      }
    }
    lastLine = lineFrame;
    haveLine = true;
    return true;
  }
  bool Bad(std::string& why, const std::string& what) const {
    why = Where() + what;
    return false;
  }
  bool ReadHeader(ReplayHeader& h, std::string& why);
};

bool ReplayReader::Pass::ReadHeader(ReplayHeader& h, std::string& why) {
  auto bad = [&](const std::string& what) { return Bad(why, what); };
  // The next header line, counted into the checksum.
  auto next = [&](size_t most) {
    if (!NextLine(most, why)) {
      if (why.empty()) why = Where() + "the file ends inside its header (cut short?)";
      return false;
    }
    sum = Fnv(Fnv(sum, line), "\n");
    return true;
  };
  std::vector<std::string_view>& f = fields;
  auto field = [&](const char* key, size_t count) {
    if (!next(kMaxLine)) return false;
    if (!Fields(line, f, count + 1) || f.size() != count || f[0] != key)
      return bad(std::string("where the header's \"") + key + "\" line should be there is something else");
    return true;
  };
  // The first line says what the file is.
  const std::string notOurs = "not a Starveil replay (it does not begin with \"starveil-replay\")";
  if (!next(64)) {
    why = Where() + notOurs;
    return false;
  }
  if (line.rfind(kMagic, 0) != 0) return bad(notOurs);
  std::string_view number = std::string_view(line).substr(std::string_view(kMagic).size());
  auto format = ReadWhole(number);
  if (!format || *format < 1) return bad("the replay's format version is not a whole number from 1 up");
  if (*format > static_cast<uint64_t>(kReplayFormat))
    return bad("a replay of format " + std::string(number) + ", made by a later version of the game; this one plays " +
               "format " + std::to_string(kReplayFormat) + " and older");
  h.format = static_cast<int>(*format);
  this->format = h.format;

  if (!field("game", 2)) return false;
  if (!NameLike(f[1], 32, true)) return bad("the game's version is not a version number");
  h.game = f[1];
  if (!field("seed", 2)) return false;
  auto seed = ReadWhole(f[1]);
  if (!seed) return bad("the seed is not a whole number from 0 to 18446744073709551615");
  h.seed = *seed;
  if (!field("scene", 2)) return false;
  if (!NameLike(f[1], 64, false)) return bad("the first scene is not a scene's name");
  h.scene = f[1];
  if (!field("frame-time", 2)) return false;
  auto ft = ReadFloat(f[1]);
  if (!ft || !(*ft > 0 && *ft <= 1)) return bad("the frame time is not seconds above 0 and at most 1");
  h.frameTime = *ft;

  if (!next(kMaxLine)) return false;
  if (line == "ads none") {
    h.ads = "none";
  } else {
    if (!Fields(line, f, 7) || f.size() != 6 || f[0] != "ads" || f[1] != "simulated")
      return bad("where the header's \"ads\" line should be there is something else");
    h.ads = "simulated";
    float* seconds[] = {&h.simulated.fillDelay, &h.simulated.rewardedSeconds, &h.simulated.interstitialSeconds};
    for (int i = 0; i < 3; ++i) {
      auto v = ReadFloat(f[2 + i]);
      if (!v || !(*v >= 0 && *v <= 3600)) return bad("the adverts' timings are not seconds from 0 to 3600");
      *seconds[i] = *v;
    }
    auto every = ReadWhole(f[5]);
    if (!every || *every > 1000000) return bad("the adverts' failures are not a whole number from 0 to 1000000");
    h.simulated.failEvery = static_cast<int>(*every);
  }

  if (!next(kMaxStoreLine)) return false;
  if (line.rfind("store ", 0) != 0) return bad("where the header's \"store\" line should be there is something else");
  std::string damage;
  if (!ParseStoreText(std::string_view(line).substr(6), h.store, &damage))
    return bad("the saved data in it is damaged (" + damage + ")");
  if (!next(kMaxLine)) return false;
  if (line != "input") return bad("where the header's \"input\" line should be there is something else");
  return true;
}

std::unique_ptr<ReplayReader> ReplayReader::Read(std::unique_ptr<std::istream> in, const std::string& name,
                                                 std::string& why) {
  std::unique_ptr<ReplayReader> r(new ReplayReader());
  r->play_ = std::make_unique<Pass>();
  Pass& p = *r->play_;
  p.in = std::move(in);
  p.name = name;
  why.clear();
  if (!p.ReadHeader(r->header_, why)) return nullptr;
  const std::streampos body = p.in->tellg();
  const uint64_t headerSum = p.sum;
  const long headerLines = p.lineNo;
  // The check: every line, to the end line and its checksum.
  while (!p.ended)
    if (!p.ReadBody(why)) return nullptr;
  std::string extra;
  if (p.NextLine(1, extra) || !extra.empty() || !p.atEof) {
    why = p.name + ": something follows the end line";
    return nullptr;
  }
  r->frames_ = p.endFrames;
  r->finalHash_ = p.endHash;
  // The second pass starts at the body again.
  p.in->clear();
  p.in->seekg(body);
  if (!*p.in) {
    why = name + ": cannot be read a second time";
    return nullptr;
  }
  p.sum = headerSum;
  p.lineNo = headerLines;
  p.ended = false;
  p.atEof = false;
  p.lastLine = -1;
  p.frame = 0;
  p.dt = r->header_.frameTime;
  if (!p.ReadBody(why)) return nullptr;
  return r;
}

std::unique_ptr<ReplayReader> ReplayReader::Open(const std::string& path, std::string& why) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::is_directory(status)) {
    why = path + ": is a folder, not a replay";
    return nullptr;
  }
  if (!ec && !std::filesystem::is_regular_file(status)) {
    why = path + ": is not a file (a pipe or a device?), not a replay";
    return nullptr;
  }
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (ec || !*in) {
    why = path + ": cannot be read";
    return nullptr;
  }
  try {
    return Read(std::move(in), path, why);
  } catch (const std::exception& e) {  // the disk failed under the read
    why = path + ": cannot be read (" + e.what() + ")";
    return nullptr;
  }
}

std::unique_ptr<ReplayReader> ReplayReader::FromText(std::string text, const std::string& name, std::string& why) {
  return Read(std::make_unique<std::istringstream>(std::move(text)), name, why);
}

ReplayReader::~ReplayReader() = default;

bool ReplayReader::Next(ReplayFrame& f) {
  Pass& p = *play_;
  if (!error_.empty() || p.frame >= frames_) return false;
  f.events.clear();
  f.check.reset();
  if (p.haveLine && p.lineFrame == p.frame) {
    if (p.lineDt) p.dt = *p.lineDt;
    f.events = p.lineEvents;
    f.check = p.lineCheck;
    std::string why;
    if (!p.ended && !p.ReadBody(why)) {
      error_ = why.empty() ? p.name + ": changed while it was played" : why + " (changed while it was played)";
      return false;
    }
  }
  f.dt = p.dt;
  ++p.frame;
  return true;
}

}  // namespace sv
