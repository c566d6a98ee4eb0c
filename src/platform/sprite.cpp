// The picture registry and the reader of our text sprite files.
#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/log.h"
#include "platform/name_table.h"
#include "platform/sprite.h"
#include "platform/sprite_file.h"

namespace sv {

namespace {
// A picture's id is both its number in names and its index in images, so the two must grow
// together and be cleared together.
struct SpriteTable {
  NameTable names;
  std::vector<SpriteImage> images;  // by id
  std::unordered_set<std::string> reportedMissing;
};
SpriteTable& T() {
  static SpriteTable* t = new SpriteTable();
  return *t;
}

// Returns a view into the caller's text, which must outlive it. The casts are needed because
// isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool ParseHex(std::string_view h, uint32_t& rgba) {
  if (h.size() != 6 && h.size() != 8) return false;
  uint32_t v = 0;
  for (char c : h) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  uint32_t r, g, b, a = 255;
  if (h.size() == 6) {
    r = v >> 16 & 255; g = v >> 8 & 255; b = v & 255;
  } else {
    r = v >> 24 & 255; g = v >> 16 & 255; b = v >> 8 & 255; a = v & 255;
  }
  // Red goes into the lowest byte, the reverse of the written order: "e43b44" gives r=e4, g=3b,
  // b=44, a=ff and is stored as 0xff443be4.
  rgba = r | g << 8 | b << 16 | a << 24;
  return true;
}

// "C HEX": one character, blanks, 6 or 8 hex digits.
bool ColourLine(std::string_view line, char& key, uint32_t& rgba) {
  // Eight is the shortest colour line: one character, one blank, six digits.
  if (line.size() < 8 || !std::isspace(static_cast<unsigned char>(line[1]))) return false;
  key = line[0];
  return ParseHex(Trim(line.substr(1)), rgba);
}
}  // namespace

// Reads line by line, with mode telling which block is open. A bad line adds an error and reading
// goes on, so one pass reports as much as it can and still returns the pictures that could be
// built.
SpriteFileResult ParseSpriteFile(std::string_view text, std::string_view fileName) {
  SpriteFileResult out;
  std::unordered_map<std::string, std::unordered_map<char, uint32_t>> palettes;
  enum { None, InPalette, InSprite } mode = None;
  std::string paletteName;
  // Serves both block kinds: the palette being filled, or the open picture's own copy of one.
  std::unordered_map<char, uint32_t> colours;
  SpriteImage cur;
  std::vector<std::string> rows;
  int lineNo = 0, blockLine = 0;
  bool paletteUnknown = false;  // the picture being read named a palette the file lacks
  std::unordered_set<std::string> unknownPalettes;
  auto err = [&](int ln, const std::string& what) {
    out.errors.push_back(std::string(fileName) + ":" + std::to_string(ln) + ": " + what);
  };
  // Runs at a picture's "end", when all its rows and colours are known. Uneven or absent rows drop
  // the picture; unknown colours are reported but the picture is kept.
  auto finishSprite = [&] {
    size_t w = rows.empty() ? 0 : rows[0].size();
    bool ok = w > 0;
    for (auto& r : rows)
      if (r.size() != w) ok = false;
    if (!ok) {
      err(blockLine, "picture \"" + cur.name + "\" has no rows or rows of different lengths");
      return;
    }
    cur.width = static_cast<int>(w);
    cur.height = static_cast<int>(rows.size());
    // Zero is fully transparent, so a '.' without a colour and unknown characters need no further
    // writing.
    cur.rgba.assign(w * rows.size(), 0);
    std::string unknown;  // each colour once, in the order first met
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < w; ++x) {
        char c = rows[y][x];
        auto it = colours.find(c);
        // The colours are consulted before the '.' test, which is what lets a palette redefine
        // '.'.
        if (it != colours.end()) cur.rgba[y * w + x] = it->second;
        else if (c != '.' && unknown.find(c) == std::string::npos) unknown += c;
      }
    // A picture whose palette is unknown has been told already.
    if (!unknown.empty() && !paletteUnknown) {
      std::string list;
      // Lists at most 16 characters: with 20 unknown ones, 16 are named and " and 4 more" follows.
      for (char c : unknown.substr(0, 16)) list += std::string(list.empty() ? "'" : ", '") + c + "'";
      if (unknown.size() > 16) list += " and " + std::to_string(unknown.size() - 16) + " more";
      err(blockLine, "picture \"" + cur.name + "\" uses unknown " + (unknown.size() > 1 ? "colours " : "colour ") + list);
    }
    out.images.push_back(std::move(cur));
  };

  std::istringstream in{std::string(text)};
  std::string raw;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Trimming also drops the carriage return of files with CRLF line ends, which would otherwise
    // count as a pixel in each row.
    std::string_view line = Trim(raw);
    if (line.empty()) continue;
    if (line.front() == '#' && mode != InSprite) continue;
    // Inside a picture '#' may begin a row, so a comment there needs a space after it; "#..#" goes
    // on to be read as pixels.
    if (line.front() == '#' && mode == InSprite && line.size() > 1 && line[1] == ' ') continue;
    if (line == "end") {
      // Stores a copy. A second palette of the same name replaces the first for later pictures
      // only, since earlier ones took their own copy.
      if (mode == InPalette) palettes[paletteName] = colours;
      else if (mode == InSprite) finishSprite();
      else err(lineNo, "\"end\" outside a block");
      mode = None;
      continue;
    }
    if (mode == None) {
      std::istringstream words{std::string(line)};
      std::string kw, name;
      words >> kw >> name;
      if (kw == "palette" && !name.empty()) {
        mode = InPalette;
        paletteName = name;
        colours.clear();
      } else if (kw == "sprite" && !name.empty()) {
        mode = InSprite;
        blockLine = lineNo;
        // Starting afresh matters: the previous picture was moved out or dropped, and its ppu,
        // rows and colours must not leak into this one.
        cur = SpriteImage();
        cur.name = name;
        rows.clear();
        colours.clear();
        paletteUnknown = false;
        // Whatever is wrong with the line is told in one line.
        std::string opt, problems;
        auto problem = [&](const std::string& what) {
          // The length is tested before adding, so the text can pass 120 by one last problem; each
          // problem quotes at most 24 characters of the option.
          if (problems.size() < 120) problems += (problems.empty() ? "" : "; ") + what;
        };
        while (words >> opt) {
          if (opt.rfind("ppu=", 0) == 0) {
            // A plain number of pixels per world unit, from 1/64 to 65536:
            // anything else would give a picture no size, or no end of one.
            char* end = nullptr;
            float p = std::strtof(opt.c_str() + 4, &end);
            // The number must begin with a digit and use up the whole option: "16px", "-4", ".5",
            // "inf" and "nan" are all refused, and the picture keeps its default ppu.
            bool plain = opt.size() > 4 && end == opt.c_str() + opt.size() && std::isdigit(static_cast<unsigned char>(opt[4]));
            if (plain && p >= 1.0f / 64 && p <= 65536) cur.ppu = p; else problem("bad ppu " + opt.substr(4, 24));
          } else if (opt.rfind("palette=", 0) == 0) {
            auto it = palettes.find(opt.substr(8));
            if (it == palettes.end()) {
              // Told at its first use: every picture of a lost palette names it.
              if (unknownPalettes.insert(opt.substr(8)).second) problem("unknown palette " + opt.substr(8, 24));
              paletteUnknown = true;
            } else {
              // A copy, so that colour lines inside the picture change this picture and not the
              // shared palette.
              colours = it->second;
            }
          } else {
            problem("unknown option " + opt.substr(0, 24));
          }
        }
        if (!problems.empty()) err(lineNo, problems);
      } else {
        // The mode stays None, so the lines of a block with a bad heading are each reported in
        // turn, its "end" included.
        err(lineNo, "expected \"palette NAME\" or \"sprite NAME\"");
      }
      continue;
    }
    char key;
    uint32_t rgba;
    // Tried before rows in both block kinds. Colours may stand before, between or after the rows,
    // as they are looked up only at "end"; the last one given for a character wins.
    if (ColourLine(line, key, rgba)) {
      colours[key] = rgba;
      continue;
    }
    if (mode == InPalette) {
      err(lineNo, "bad colour line");
      continue;
    }
    rows.emplace_back(line);
  }
  // A block left open at the end of the text is not stored: palettes and pictures are kept only on
  // reaching "end".
  if (mode != None) err(lineNo, "block not closed with \"end\"");
  return out;
}

namespace Sprites {
// A missing name is remembered in reportedMissing, so a lookup repeated every frame logs once.
// Clear forgets these names, and they can be logged again.
SpriteId Find(std::string_view name) {
  auto& t = T();
  if (SpriteId id = t.names.Find(name); id != NameTable::kNone) return id;
  std::string n(name);
  if (t.reportedMissing.insert(n).second) Log::Line("No picture named \"" + n + "\"");
  return kNoSprite;
}
namespace {
// Kept outside SpriteTable so that Clear, which replaces the whole table, cannot set it back to an
// earlier value.
int gGeneration = 0;
}  // namespace

SpriteId Add(SpriteImage img) {
  auto& t = T();
  SpriteId id = t.names.Add(img.name);
  // Must be tested before the picture is stored, while an id equal to the size still means a new
  // name. Replacing a picture keeps its id, so ids looked up earlier hold and the generation
  // stays.
  if (static_cast<size_t>(id) >= t.images.size()) ++gGeneration;  // a new name
  if (static_cast<size_t>(id) < t.images.size()) t.images[id] = std::move(img);
  else t.images.push_back(std::move(img));
  return id;
}
// The pointer leads into the images vector: adding a new name may move the pictures and Clear
// destroys them, so keep the id and not the pointer.
const SpriteImage* Get(SpriteId id) {
  auto& t = T();
  return (id >= 0 && static_cast<size_t>(id) < t.images.size()) ? &t.images[id] : nullptr;
}
int count() { return static_cast<int>(T().images.size()); }
void Clear() {
  T() = SpriteTable();
  ++gGeneration;
}
int generation() { return gGeneration; }
void ReleasePixels() {
  for (SpriteImage& img : T().images) {
    img.rgba.clear();
    // clear() alone would keep the memory allocated. Name, size and ppu stay, so Find and
    // worldSize go on working.
    img.rgba.shrink_to_fit();
  }
}
bool PixelsReleased(SpriteId id) {
  const SpriteImage* img = Get(id);
  // The size test tells a picture whose pixels were dropped from one that never had any.
  return img && img->width > 0 && img->height > 0 && img->rgba.empty();
}

int LoadFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  // A folder that is missing or cannot be opened gives an empty list and a result of 0, not an
  // exception.
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".spr") files.push_back(e.path());
  // Directory order is unspecified. Sorting makes ids repeatable and settles which file wins when
  // two hold the same picture name: the later one.
  std::sort(files.begin(), files.end());
  int n = 0;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto r = ParseSpriteFile(ss.str(), f.filename().string());
    for (auto& e : r.errors) Log::Line(e);
    for (auto& img : r.images) {
      Add(std::move(img));
      // Counts pictures read, replacements included, so the result can exceed the number of new
      // names.
      ++n;
    }
  }
  return n;
}
}  // namespace Sprites

void SpriteAnimation::Advance(float dt) {
  // Besides needing a drawer to write to, this keeps n above 0 for the remainder below.
  if (frames.empty() || !gameObject().sprite()) return;
  time += dt;
  int n = static_cast<int>(frames.size());
  int i = TruncClamped(time * fps, 0, INT_MAX);  // a rate far too high, or NaN, is no UB
  // With 4 frames at 12 fps, a time of 0.5 gives 6: looping shows frame 6 % 4 = 2, otherwise it
  // rests on the last frame, 3.
  i = loop ? i % n : std::min(i, n - 1);
  gameObject().sprite()->sprite = frames[std::max(i, 0)];
}

Vec2 SpriteDrawer::bounds() const {
  const SpriteImage* img = Sprites::Get(sprite);
  Vec2 s = gameObject().lossyScale();
  Vec2 size = img ? img->worldSize() : Vec2{0, 0};
  // A negative scale mirrors the picture, but its size must stay positive. Without a picture the
  // result is 0 by 0.
  return {std::abs(size.x * s.x), std::abs(size.y * s.y)};
}

}  // namespace sv
