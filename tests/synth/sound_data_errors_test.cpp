// Bad sound data: every problem is a line naming the file and the clip, the
// clip is left out, the good clips still render, and nothing crashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synth/sound_library.h"

namespace svtest {
namespace {

using sv::synth::RenderEffects;
using sv::synth::RenderMusic;

// A bare key and value without braces, so it is only valid inside an object such as the one
// EffectsWith builds. The tests look for "ok" by name to see that a bad neighbour did not take it
// along.
const char* kGoodEffect = R"("ok": {"shape": "square", "freq": 440, "hold": 0.05})";

// Both texts must be in the same line, in either order. A message about the right clip and the
// right message about another clip therefore do not add up to a match.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  for (const auto& l : lines)
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}

// A file holding one bad effect beside a good one.
std::string EffectsWith(const char* bad) {
  // The entry is pasted in as raw JSON, so a case can pass something that is not an object, such
  // as [1, 2]. It must still parse, or the whole file is rejected and "ok" is lost with it.
  std::string json = "{\"bad\": ";
  json += bad;
  json += ", ";
  json += kGoodEffect;
  json += "}";
  return json;
}

TEST(SoundDataErrors, BadEffectIsNamedAndSkipped) {
  struct Case { const char* entry; const char* says; };
  // Each entry is sound apart from one thing, and `says` is only a fragment of the expected
  // message. Layers are counted from one: in the two-layer case the second, at index 1, lacks its
  // "freq" and is reported as "layer 2".
  const Case cases[] = {
      {R"({"shape": "sqare", "freq": 440, "hold": 0.1})", "unknown shape \"sqare\""},
      {R"({"freq": 440, "hold": 0.1})", "missing \"shape\""},
      {R"({"shape": "sine", "hold": 0.1})", "missing \"freq\""},
      {R"({"shape": "sine", "freq": "high", "hold": 0.1})", "\"freq\" must be a number"},
      {R"({"shape": "sine", "freq": -5, "hold": 0.1})", "\"freq\" is -5"},
      {R"({"shape": "square", "freq": 440, "duty": 1.5, "hold": 0.1})", "\"duty\" is 1.5"},
      {R"({"shape": "sine", "freq": 440, "atack": 0.1, "hold": 0.1})", "unknown field \"atack\""},
      {R"({"shape": "sine", "freq": 440})", "has no length"},
      {R"({"shape": "sine", "freq": 440, "hold": 0.1, "freqEnd": 220, "slideSemitones": 3})", "either"},
      {R"({"shape": "sine", "freq": 440, "hold": 0.1, "arp": [0, "x"], "arpRate": 4})", "\"arp\""},
      {R"({"shape": "sine", "freq": 440, "hold": 0.1, "arp": [0, 7]})", "arpRate"},
      {R"({"shape": "sine", "freq": 440, "hold": 0.1, "loop": "yes"})", "\"loop\""},
      {R"({"shape": "sine", "freq": 440, "hold": 0.1, "loop": true, "crossfade": 0.1})", "too short"},
      {R"({"layers": []})", "\"layers\""},
      {R"({"layers": [{"shape": "sine", "freq": 440, "hold": 0.1}, {"shape": "saw"}]})", "layer 2: missing \"freq\""},
      {R"([1, 2])", "must be an object"},
      {R"({"shape": "sine", "freq": 440, "hold": 99})", "\"hold\" is 99"},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so a line left from an earlier case cannot satisfy this one.
    std::vector<std::string> errors;
    auto clips = RenderEffects(EffectsWith(c.entry), "effects.json", &errors);
    EXPECT_TRUE(AnyLineHas(errors, "effects.json: \"bad\": ", c.says)) << c.entry;
    EXPECT_EQ(clips.count("bad"), 0u) << c.entry;
    EXPECT_EQ(clips.count("ok"), 1u) << c.entry;
  }
}

// Names and values are data: a line break or a control character in one is
// written as an escape, so each problem stays one line of the log.
TEST(SoundDataErrors, NamesAndValuesWithLineBreaksStayOnOneLine) {
  std::vector<std::string> errors;
  // In a raw string \n stays a backslash and a letter. The JSON parser turns it into a real line
  // break, which is what the messages then have to escape.
  RenderEffects(R"({"a\nb": {"shape": "tri\ngle", "freq": 440, "hold": 0.1, "x\ry": 1}})", "effects.json", &errors);
  RenderMusic(R"({"t\n": {"tempo": 120, "instruments": {"i": {"shape": "sine"}}, "channels": {"c\u0001": {"instrument": "i\n"}},
                 "patterns": {"P": {"c\u0001": "C4 Q\n9"}}, "order": ["P", "R\n"]}})",
              "music.json", &errors);
  // Without a minimum the loop below would pass on an empty list. The list also has to hold lines
  // from both calls, so RenderMusic must add to what RenderEffects left there.
  ASSERT_GE(errors.size(), 3u);
  for (const std::string& e : errors) EXPECT_EQ(e.find_first_of("\n\r\x01"), std::string::npos) << e;
  EXPECT_TRUE(AnyLineHas(errors, "effects.json: \"a\\nb\": ", "unknown shape \"tri\\ngle\""));
  // A carriage return is written in hex as \x0d, while a line break gets the short form \n.
  EXPECT_TRUE(AnyLineHas(errors, "effects.json: \"a\\nb\": ", "unknown field \"x\\x0dy\""));
  EXPECT_TRUE(AnyLineHas(errors, "music.json: \"t\\n\": ", "unknown instrument \"i\\n\""));
}

TEST(SoundDataErrors, BrokenFileGivesOneLineAndNoClips) {
  // "[]" and "42" are valid JSON but not objects, so they are refused for their type; the other
  // two do not parse at all.
  for (const char* text : {"{\"ok\": {", "[]", "", "42"}) {
    std::vector<std::string> errors;
    auto clips = RenderEffects(text, "effects.json", &errors);
    EXPECT_TRUE(clips.empty()) << text;
    ASSERT_EQ(errors.size(), 1u) << text;
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(errors[0].rfind("effects.json: ", 0), 0u) << text;
  }
  std::vector<std::string> errors;
  RenderEffects("{\"ok\": {\n  \"shape\" \"sine\"}}", "effects.json", &errors);
  EXPECT_EQ(errors, std::vector<std::string>{"effects.json: not valid JSON at line 2, column 16"});
}

TEST(SoundDataErrors, ErrorsCanBeLeftUncollected) {
  // The entry has a real error to report, so the null list is actually put to use. The one clip
  // left is "ok".
  auto clips = RenderEffects(EffectsWith(R"({"shape": 7})"), "effects.json", nullptr);
  EXPECT_EQ(clips.size(), 1u);
}

TEST(SoundDataErrors, MissingResourceFolderNamesBothFiles) {
  std::vector<std::string> errors;
  auto clips = sv::synth::RenderSoundLibrary("/nonexistent/starveil", &errors);
  EXPECT_TRUE(clips.empty());
  // Both lines are required: failing to read the first file must not keep the second from being
  // tried.
  EXPECT_TRUE(AnyLineHas(errors, "effects.json", "cannot be read"));
  EXPECT_TRUE(AnyLineHas(errors, "music.json", "cannot be read"));
}

// A small track that is valid; each case breaks one thing in it.
std::string Track(const std::string& tempo, const std::string& instrument, const std::string& channel,
                  const std::string& line, const std::string& order) {
  // `tempo` brings its own trailing comma, so an empty text drops the field and a longer one can
  // add others, such as "echo". The remaining arguments are raw JSON values; `line` includes its
  // quotes, which lets a case pass the number 7.
  std::string json = R"({"bad": {)";
  json += tempo;
  json += R"("instruments": {"lead": )";
  json += instrument;
  json += R"(}, "channels": {"melody": )";
  json += channel;
  json += R"(}, "patterns": {"A": {"melody": )";
  json += line;
  json += R"(}}, "order": )";
  json += order;
  json += R"(},
    "ok": {"tempo": 120, "instruments": {"i": {"shape": "sine", "sustain": 1, "release": 0.1}},
           "channels": {"c": {"instrument": "i"}}, "patterns": {"P": {"c": "C4 - E4 -"}}, "order": ["P"]}})";
  return json;
}

TEST(SoundDataErrors, BadTrackIsNamedAndSkipped) {
  const std::string tempo = R"("tempo": 120, )", ins = R"({"shape": "square", "release": 0.1})",
                    ch = R"({"instrument": "lead"})", line = R"("C4 - . E4")", order = R"(["A"])";
  struct Case { std::string json; const char* says; };
  // "hold" is accepted in an effect but is an unknown field in an instrument. The "x" case fails
  // because the instrument has no "freq" to play, and " | " holds a bar but not a single step.
  const Case cases[] = {
      {Track("", ins, ch, line, order), "missing \"tempo\""},
      {Track(R"("tempo": 0, )", ins, ch, line, order), "\"tempo\" is 0"},
      {Track(tempo, R"({"shape": "kazoo"})", ch, line, order), "instrument \"lead\": unknown shape"},
      {Track(tempo, R"({"shape": "sine", "freq": 440, "hold": 1})", ch, line, order), "unknown field \"hold\""},
      {Track(tempo, ins, R"({"instrument": "piano"})", line, order), "unknown instrument \"piano\""},
      {Track(tempo, ins, R"({"volume": 1})", line, order), "missing \"instrument\""},
      {Track(tempo, ins, ch, R"("C4 H9 . E4")", order), "bad note \"H9\""},
      {Track(tempo, ins, ch, R"("C4 x . E4")", order), "\"x\" needs a \"freq\""},
      {Track(tempo, ins, ch, R"(7)", order), "a line must be a text"},
      {Track(tempo, ins, ch, R"(" | ")", order), "no steps"},
      {Track(tempo, ins, ch, line, R"(["A", "Z"])"), "unknown pattern \"Z\""},
      {Track(tempo, ins, ch, line, R"([])"), "\"order\""},
      {Track(R"("tempo": 120, "echo": {"steps": 9, "volume": 0.5}, )", ins, ch, line, order), "echo"},
      {Track(R"("tempo": 120, "bpm": 3, )", ins, ch, line, order), "unknown field \"bpm\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    auto clips = RenderMusic(c.json, "music.json", &errors);
    EXPECT_TRUE(AnyLineHas(errors, "music.json: \"bad\": ", c.says)) << c.says;
    EXPECT_EQ(clips.count("bad"), 0u) << c.says;
    EXPECT_EQ(clips.count("ok"), 1u) << c.says;
  }
}

TEST(SoundDataErrors, PatternLinesMustFillTheirPattern) {
  std::vector<std::string> errors;
  // Line "a" sets the pattern at 8 steps, and the 3 steps of "b" cannot repeat to fill it evenly.
  // "Q" is not in the order, yet its unknown channel must be reported too.
  auto clips = RenderMusic(R"({"bad": {"tempo": 120,
      "instruments": {"i": {"shape": "sine", "release": 0.1}},
      "channels": {"a": {"instrument": "i"}, "b": {"instrument": "i"}},
      "patterns": {"P": {"a": "C4 - - - - - - -", "b": "C4 . E4"}, "Q": {"nobody": "C4"}},
      "order": ["P"]}})", "music.json", &errors);
  EXPECT_TRUE(clips.empty());
  EXPECT_TRUE(AnyLineHas(errors, "pattern \"P\"", "channel \"b\" has 3 steps"));
  EXPECT_TRUE(AnyLineHas(errors, "pattern \"Q\"", "unknown channel \"nobody\""));
}

}  // namespace
}  // namespace svtest
