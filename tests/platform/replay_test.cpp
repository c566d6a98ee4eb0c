// The replay file: what is written reads back frame for frame, frames with
// nothing in them cost nothing, and whatever is wrong with a file (cut short,
// a byte changed, a foreign or later file, a rule broken) is refused whole
// with a message naming the file and the line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/replay.h"

using namespace sv;

namespace svtest {
namespace {

using K = FedInput::Kind;

// A header whose values are awkward to carry as text, so a reader that loses precision or range is
// found out.
ReplayHeader Header() {
  ReplayHeader h;
  h.game = "0.1.0";
  // The largest 64-bit value; reading it as a signed number or through a double would change it.
  h.seed = 18446744073709551615ULL;
  h.scene = "GameScene";
  h.frameTime = 1.0f / 60.0f;
  h.simulated = {0.75f, 5, 3, 4};
  h.store.ints = {{"Stage", 20}, {"Power", 3}};
  h.store.floats = {{"Score", 1234.5f}};
  // JSON kept as plain text and compared as a string, so it has to come back character for
  // character.
  h.store.later = "{\"trophies\":[1,2]}";
  return h;
}

struct Played {
  float dt;
  std::vector<FedInput> events;
  // Empty on a frame without a checkpoint, which the reader must report as empty too.
  std::optional<uint64_t> check;
};

// A game of `frames` frames: a drag, a release, the back key, a frame time
// that changes (as in a window), checkpoints, and long runs of nothing.
std::vector<Played> SomeGame(long frames) {
  // Needs at least 103 frames, since the entries up to g[102] are set without a check of the size.
  std::vector<Played> g(static_cast<size_t>(frames), Played{1.0f / 60.0f, {}, {}});
  g[0].events = {{K::TouchDown, 0, {-0.25f, 0.5f}}};
  // The y steps of 1e-7 are just large enough to give different floats near 0.5, so rounding in
  // the text would make frames differ from what was written.
  for (int i = 1; i < 40; ++i) g[i].events = {{K::TouchMove, 0, {-0.25f + 0.0123f * i, 0.5f - 1e-7f * i}}};
  // The finger lifts where the last move left it: -0.25 + 0.0123 * 39 = 0.2297. Two events in one
  // frame also test that their order is kept.
  g[40].events = {{K::TouchUp, 0, {0.2297f, 0.4999961f}}, {K::Back, 0, {}}};
  g[41].events = {{K::TouchDown, 0, {9999.5f, -1}}, {K::TouchCancel, 0, {}}};
  // The stick is at full tilt here, 0.6 and 0.8 giving a length of 1, which must still be
  // accepted.
  g[42].events = {{K::ControlDown, 0, {}, Control::Bomb}, {K::Stick, 0, {0.6f, -0.8f}}};
  g[43].events = {{K::ControlUp, 0, {}, Control::Bomb}, {K::ControlDown, 0, {}, Control::Pause},
                  {K::Stick, 0, {-1e-7f, 0.25f}}};
  // A stick event with no values puts the stick back at its centre.
  g[44].events = {{K::ControlUp, 0, {}, Control::Pause}, {K::Stick, 0, {}}};
  g[100].dt = 0.0172f;
  g[101].dt = 0.0172f;
  g[102].dt = 1.0f / 3.0f;
  // From here on the time stands at 0, the lowest a frame time may be, broken only by the single
  // frame 500 in a longer game.
  for (size_t i = 103; i < g.size(); ++i) g[i].dt = 0;
  if (g.size() > 500) g[500].dt = 1.0f / 60.0f;  // and back, in a game that long
  // With an interval of N, checkpoints fall on frames N-1, 2N-1 and so on, the last frame of each
  // interval. The value depends on the frame, so one read back at the wrong place does not match.
  for (long i = kReplayCheckEvery - 1; i < frames; i += kReplayCheckEvery)
    g[static_cast<size_t>(i)].check = 0x0123456789abcdefULL * static_cast<uint64_t>(i);
  return g;
}

std::string Write(const ReplayHeader& h, const std::vector<Played>& game, uint64_t finalHash) {
  std::string text;
  // The writer hands its text over in pieces, which are joined here. A checkpoint follows the
  // frame it belongs to, and End comes last.
  ReplayWriter w(h, [&](std::string_view b) { text.append(b); });
  for (const Played& p : game) {
    w.Frame(p.dt, p.events);
    if (p.check) w.Check(*p.check);
  }
  w.End(finalHash);
  return text;
}

// Gives an empty string for a file that is accepted, otherwise the reason. No frame is read, so
// whatever is wrong has to be found by FromText itself, before any input could be played.
std::string Refusal(const std::string& text) {
  std::string why;
  auto r = ReplayReader::FromText(text, "x.replay", why);
  if (r) return "";
  EXPECT_FALSE(why.empty());
  return why;
}

TEST(ReplayFile, WhatIsWrittenReadsBackFrameForFrame) {
  const ReplayHeader h = Header();
  const std::vector<Played> game = SomeGame(100000);
  const std::string text = Write(h, game, 0xfeedfacecafebeefULL);
  std::string why;
  auto r = ReplayReader::FromText(text, "x.replay", why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(r->header().format, kReplayFormat);
  EXPECT_EQ(r->header().game, h.game);
  EXPECT_EQ(r->header().seed, h.seed);
  EXPECT_EQ(r->header().scene, h.scene);
  // Compared exactly, as are the frame times below: 1/60 has no exact binary form, so the text
  // must carry enough digits to restore the same float.
  EXPECT_EQ(r->header().frameTime, h.frameTime);
  EXPECT_EQ(r->header().ads, "simulated");
  EXPECT_EQ(r->header().simulated.fillDelay, 0.75f);
  EXPECT_EQ(r->header().simulated.failEvery, 4);
  EXPECT_EQ(r->header().store.ints, h.store.ints);
  EXPECT_EQ(r->header().store.floats, h.store.floats);
  EXPECT_EQ(r->header().store.later, h.store.later);
  EXPECT_EQ(r->frames(), 100000);
  EXPECT_EQ(r->finalHash(), 0xfeedfacecafebeefULL);
  ReplayFrame f;
  for (size_t i = 0; i < game.size(); ++i) {
    ASSERT_TRUE(r->Next(f)) << i;
    ASSERT_EQ(f.dt, game[i].dt) << i;
    ASSERT_EQ(f.events, game[i].events) << i;
    ASSERT_EQ(f.check, game[i].check) << i;
  }
  EXPECT_FALSE(r->Next(f));
  // Next gives false both at the end and on a failure; the empty error shows that this was the
  // end.
  EXPECT_TRUE(r->error().empty());
  // The frames with nothing cost nothing: about one line a second of checkpoints.
  EXPECT_LT(text.size(), 45000u);

  // The other extreme: no adverts and no frames at all, which is still a whole file.
  ReplayHeader none = Header();
  none.ads = "none";
  r = ReplayReader::FromText(Write(none, {}, 7), "y.replay", why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(r->header().ads, "none");
  EXPECT_EQ(r->frames(), 0);
  EXPECT_FALSE(r->Next(f));
}

TEST(ReplayFile, AFileCutShortAnywhereOrWithAnyByteChangedIsRefused) {
  const std::string text = Write(Header(), SomeGame(200), 42);
  // The untouched text has to be accepted first, or the refusals below would prove nothing.
  ASSERT_EQ(Refusal(text), "");
  // The last cut takes off only the final byte, so even a missing closing newline is refused.
  for (size_t cut = 0; cut < text.size(); ++cut)
    ASSERT_NE(Refusal(text.substr(0, cut)), "") << "cut to " << cut << " bytes";
  for (size_t at = 0; at < text.size(); ++at)
    for (unsigned char bit : {0x01, 0x08, 0x20, 0x80}) {
      std::string changed = text;
      // Among these bits, 0x20 turns a lower-case letter into its capital, so a checksum digit
      // written "A" for "a" must be refused as well, and 0x80 takes the byte out of ASCII.
      changed[at] = static_cast<char>(changed[at] ^ bit);
      ASSERT_NE(Refusal(changed), "") << "byte " << at << " changed by " << int(bit);
    }
}

TEST(ReplayFile, EachBrokenRuleIsRefusedWithTheFileTheLineAndWhy) {
  const std::string good = Write(Header(), SomeGame(200), 42);
  // The good file with line `n` (from 1) replaced.
  auto lineOf = [](std::string t, int n, const std::string& line) {
    size_t at = 0;
    // Steps over n - 1 newlines. The text must have that many: past the last one find gives npos,
    // and npos + 1 is 0, which would start again from the top.
    for (int i = 1; i < n; ++i) at = t.find('\n', at) + 1;
    // The newline itself stays, so the lines after it keep their numbers.
    return t.replace(at, t.find('\n', at) - at, line);
  };
  auto withLine = [&](int n, const std::string& line) { return lineOf(good, n, line); };
  struct Case { std::string text, says; };
  const Case cases[] = {
      {"", "x.replay: line 1: not a Starveil replay"},
      {"{\"version\": 1, \"int\": {}}\n", "line 1: not a Starveil replay"},
      {"\x89PNG\r\n\x1a\n", "line 1: not a Starveil replay"},
      {withLine(1, "starveil-replay 3"), "line 1: a replay of format 3, made by a later version of the game"},
      {withLine(1, "starveil-replay 99999999999999999999"), "line 1: the replay's format version is not"},
      {withLine(1, "starveil-replay 0"), "line 1: the replay's format version is not"},
      {withLine(2, "game 0.1.0 extra"), "line 2: where the header's \"game\" line should be"},
      {withLine(3, "seed -4"), "line 3: the seed is not a whole number"},
      {withLine(3, "seed 18446744073709551616"), "line 3: the seed is not a whole number"},
      {withLine(4, "scene ../etc"), "line 4: the first scene is not a scene's name"},
      {withLine(5, "frame-time 0"), "line 5: the frame time is not seconds above 0"},
      {withLine(5, "frame-time nan"), "line 5: the frame time is not seconds above 0"},
      {withLine(5, "frame-time 1e39"), "line 5: the frame time is not seconds above 0"},
      {withLine(6, "ads simulated 1 5 3"), "line 6: where the header's \"ads\" line should be"},
      {withLine(6, "ads simulated 1 -5 3 0"), "line 6: the adverts' timings are not seconds"},
      {withLine(7, "store {\"int\": {\"Stage\": 1.5}}"), "line 7: the saved data in it is damaged"},
      {withLine(7, "store"), "line 7: where the header's \"store\" line should be"},
      {withLine(8, "input "), "line 8: where the header's \"input\" line should be"},
      {withLine(9, "0 d1:0,0"), "line 9: touch 1: this game knows touch 0 only"},
      {withLine(9, "0 d0:0"), "line 9: a touch's place is not two numbers"},
      {withLine(9, "0 d0:10001,0"), "line 9: a touch's place is not two numbers"},
      {withLine(9, "0 d0:0x1p3,0"), "line 9: a touch's place is not two numbers"},
      {withLine(9, "0 c0:0,0"), "line 9: a cancelled touch has no place"},
      {withLine(9, "0 q3+"), "line 9: \"q3+\" is no kind of input this game knows"},
      {withLine(9, "0 k+jump"), "line 9: \"jump\" is no control of this game's"},
      {withLine(9, "0 k+"), "line 9: \"\" is no control of this game's"},
      {withLine(9, "0 kbomb"), "line 9: a key that is neither pressed (k+) nor let go (k-)"},
      {withLine(9, "0 s0.8,0.8"), "line 9: the stick is not two numbers from -1 to 1"},
      {withLine(9, "0 s1.5,0"), "line 9: the stick is not two numbers from -1 to 1"},
      {withLine(9, "0 s0.5"), "line 9: the stick is not two numbers from -1 to 1"},
      // Keys came with format 2: a file of format 1 has none.
      {lineOf(withLine(1, "starveil-replay 1"), 9, "0 k+bomb"), "line 9: \"k+bomb\" is no kind of input"},
      {withLine(9, "0"), "line 9: a frame's line with nothing in it"},
      {withLine(9, "0  b"), "line 9: not a frame's line"},
      {withLine(9, "x b"), "line 9: a frame's line must begin with the count"},
      {withLine(9, "0 b t0.5"), "line 9: a frame time after the events"},
      {withLine(9, "0 t2 b"), "line 9: a frame time that is not seconds from 0 to 1"},
      {withLine(9, "0 #0123 b"), "line 9: a checkpoint that is not 16 hex digits"},
      {withLine(9, "0 #0123456789abcdef b"), "line 9: something after the checkpoint"},
      {withLine(9, "0 b\r"), "line 9: \"b\r\" is no kind of input"},
      {withLine(9, "0 " + std::string(300000, 'b')), "line 9: a line longer than any replay writes"},
      {good + "0 b\n", "x.replay: something follows the end line"},
      {good.substr(0, good.rfind("end ")), "the file ends before its end line (cut short?)"},
      {good.substr(0, good.rfind("end ")) + "end 3 000000000000002a 0000000000000000\n",
       "the end line counts fewer frames than the lines before it"},
      {good.substr(0, good.size() - 2) + "0\n", "the checksum does not match"},
  };
  for (const Case& c : cases) {
    std::string why = Refusal(c.text);
    // A replaced line leaves the old checksum in place, so those files are wrong in two ways. The
    // message must name the line, not the checksum.
    EXPECT_NE(why.find(c.says), std::string::npos) << "said: " << why << "\nwanted: " << c.says;
    EXPECT_EQ(why.rfind("x.replay: ", 0), 0u) << why;
    // Holds even where the file's own text is quoted in the message.
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line: " << why;
  }
}

// A replay of format 1 (before keys and pads) is read as it always was.
TEST(ReplayFile, AFileOfTheFirstFormatIsStillRead) {
  using K = FedInput::Kind;
  std::vector<Played> game(130, Played{1.0f / 60.0f, {}, {}});
  // Touches and the back key only, because format 1 has no keys or stick.
  game[3].events = {{K::TouchDown, 0, {0.5f, -0.5f}}};
  game[70].events = {{K::TouchUp, 0, {0.25f, -0.5f}}, {K::Back, 0, {}}};
  std::string text = Write(Header(), game, 9);
  text.replace(0, text.find('\n'), "starveil-replay 1");
  // Its checksum made again, as that version wrote it.
  const size_t sum = text.size() - 17;
  uint64_t h = 0xcbf29ce484222325ULL;
  // This is 64-bit FNV-1a over everything before the checksum. The first line is included, so
  // changing the format number there made the written sum wrong.
  for (size_t i = 0; i < sum; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 0x100000001b3ULL;
  char hex[17];
  // Padded with zeros to 16 digits, so it fits exactly over the old sum; the 17th char of the
  // buffer is the terminator.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  text.replace(sum, 16, hex);
  std::string why;
  auto r = ReplayReader::FromText(text, "old.replay", why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(r->header().format, 1);
  ReplayFrame f;
  for (const Played& p : game) {
    ASSERT_TRUE(r->Next(f));
    EXPECT_EQ(f.events, p.events);
  }
}

TEST(ReplayFile, AFileThatIsNotThereOrAFolderIsRefused) {
  std::string why;
  EXPECT_FALSE(ReplayReader::Open("/nonexistent/starveil/x.replay", why));
  EXPECT_EQ(why, "/nonexistent/starveil/x.replay: cannot be read");
  EXPECT_FALSE(ReplayReader::Open("/", why));
  EXPECT_EQ(why, "/: is a folder, not a replay");
  // This device never runs out of bytes, so it has to be refused for what it is, not after trying
  // to read it to the end.
  EXPECT_FALSE(ReplayReader::Open("/dev/zero", why));
  EXPECT_EQ(why, "/dev/zero: is not a file (a pipe or a device?), not a replay");
}

}  // namespace
}  // namespace svtest
