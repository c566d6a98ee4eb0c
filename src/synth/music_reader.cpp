/*
 * Turns the JSON of a track into a TrackDef whose channels carry finished notes. ReadTrack works
 * in order of dependence: instruments get indices, channels look those up, pattern lines are
 * parsed for known channels, and the order list picks patterns; Sequence then converts steps to
 * notes. Reading goes on after a bad entry so that one run gathers many messages, and the error
 * count taken at entry decides whether there is a track. Names tells an unknown name from one
 * whose entry was already reported, which spares a second message.
 */
#include "synth/music_reader.h"

#include <map>
#include <sstream>

#include "synth/field_reader.h"
#include "synth/notes.h"
#include "synth/voice_reader.h"

namespace sv::synth {

namespace {
constexpr double kMaxTrackSeconds = 180;

// Whether section `section` of the track names `name`, even if that entry was bad.
bool Names(const nlohmann::json& track, const char* section, const std::string& name) {
  auto it = track.find(section);
  return it != track.end() && it->is_object() && it->contains(name);
}

struct Step {
  enum Kind { Rest, Hold, Play } kind = Rest;
  std::vector<float> freqs;
};
using Line = std::vector<Step>;
// `length` is that of the longest line; shorter ones stay short in `lines` and are repeated by
// Sequence.
struct Pattern {
  int length = 0;
  std::map<int, Line> lines;  // by channel index
};

std::optional<Instrument> ReadInstrument(const nlohmann::json& j, const std::string& where,
                                         std::vector<std::string>& errors) {
  size_t before = errors.size();
  FieldReader r(j, errors, where);
  if (!r.IsObject()) return std::nullopt;
  Instrument ins;
  r.Number("freq", ins.hitFreq, 1, 20000);
  if (j.contains("layers")) {
    r.OnlyKeys({"layers", "freq", "volume"});
    float volume = 1;
    r.Number("volume", volume, 0, 4);
    const auto& layers = j["layers"];
    if (!layers.is_array() || layers.empty()) {
      r.Problem("\"layers\" must be a non-empty list");
    } else {
      for (size_t i = 0; i < layers.size(); ++i) {
        VoiceParams v;
        if (ReadVoice(layers[i], VoiceUse::Instrument, where + "layer " + std::to_string(i + 1) + ": ", v,
                      errors)) {
          // Instrument has no volume field, so the common factor goes into each layer: 0.5 here
          // and 0.8 in a layer give 0.4.
          v.volume *= volume;
          ins.layers.push_back(std::move(v));
        }
      }
    }
  } else {
    nlohmann::json voice = j;
    voice.erase("freq");
    VoiceParams v;
    if (ReadVoice(voice, VoiceUse::Instrument, where, v, errors)) ins.layers.push_back(std::move(v));
  }
  if (errors.size() != before) return std::nullopt;
  return ins;
}

// One step of a line; false when the token means nothing.
bool ReadStep(const std::string& token, float hitFreq, Step& step, std::string& problem) {
  if (token == ".") return step.kind = Step::Rest, true;
  if (token == "-") return step.kind = Step::Hold, true;
  step.kind = Step::Play;
  if (token == "x") {
    if (hitFreq <= 0) {
      problem = "\"x\" needs a \"freq\" on the channel's instrument";
      return false;
    }
    step.freqs = {hitFreq};
    return true;
  }
  std::stringstream notes(token);
  std::string name;
  while (std::getline(notes, name, '+')) {
    // One bad name spoils the whole chord, and the message quotes the full token: "C4+H4" is
    // reported as such, not as "H4".
    auto f = NoteFrequency(name);
    if (!f) {
      problem = "bad note " + Quoted(token);
      return false;
    }
    step.freqs.push_back(*f);
  }
  if (step.freqs.empty()) {
    problem = "bad note " + Quoted(token);
    return false;
  }
  return true;
}

// Splits on white space, so the spacing in the text is free. `problem` gets the bare message;
// ReadTrack adds pattern and channel. On false, `line` may hold the steps read so far and must be
// dropped.
bool ReadLine(const nlohmann::json& j, float hitFreq, Line& line, std::string& problem) {
  std::string text;
  if (j.is_string()) {
    text = j.get<std::string>();
  } else if (j.is_array()) {
    for (const auto& part : j) {
      if (!part.is_string()) {
        problem = "a line must be a text or a list of texts";
        return false;
      }
      // The space keeps the last token of one text apart from the first of the next: "C5" and "-"
      // would otherwise join into "C5-".
      text += part.get<std::string>() + " ";
    }
  } else {
    problem = "a line must be a text or a list of texts";
    return false;
  }
  std::stringstream tokens(text);
  std::string token;
  while (tokens >> token) {
    if (token == "|") continue;
    Step s;
    if (!ReadStep(token, hitFreq, s, problem)) return false;
    line.push_back(std::move(s));
  }
  // An empty line would make Sequence and the pattern length check take a remainder by zero.
  if (line.empty()) {
    problem = "a line has no steps";
    return false;
  }
  return true;
}

// Lays the patterns end to end in their order and turns each channel's
// steps into notes with lengths.
void Sequence(const std::vector<const Pattern*>& order, TrackDef& t) {
  for (size_t c = 0; c < t.channels.size(); ++c) {
    auto& notes = t.channels[c].notes;
    // Counts over the whole track, not per pattern. "C5 - . E5" gives C5 at step 0 with length 2
    // and E5 at step 3 with length 1.
    int step = 0;
    // True while a Hold may lengthen the last note. It outlives the end of a pattern, so a line
    // starting with "-" carries on the note before it.
    bool open = false;
    for (const Pattern* p : order) {
      auto it = p->lines.find(static_cast<int>(c));
      for (int s = 0; s < p->length; ++s, ++step) {
        if (it == p->lines.end()) {
          // A channel without a line here is silent for the whole pattern, which also ends a held
          // note.
          open = false;
          continue;
        }
        // A 4-step line in a 16-step pattern is read four times over.
        const Step& st = it->second[s % it->second.size()];
        if (st.kind == Step::Play) {
          notes.push_back({step, 1, st.freqs});
          open = true;
        } else if (st.kind == Step::Hold && open) {
          // `open` guarantees that `notes` is not empty here; a Hold after a rest adds nothing.
          ++notes.back().length;
        } else if (st.kind == Step::Rest) {
          open = false;
        }
      }
    }
  }
}
}  // namespace

std::optional<TrackDef> ReadTrack(const nlohmann::json& j, const std::string& where,
                                  std::vector<std::string>& errors) {
  size_t before = errors.size();
  FieldReader r(j, errors, where);
  if (!r.IsObject()) return std::nullopt;
  r.OnlyKeys({"tempo", "stepsPerBeat", "volume", "loop", "echo", "instruments", "channels", "patterns", "order"});
  TrackDef t;
  r.Number("tempo", t.tempo, 30, 400, true);
  float spb = 4;
  r.Number("stepsPerBeat", spb, 1, 16);
  t.stepsPerBeat = static_cast<int>(spb);
  // Read as a float, so 4.5 arrives intact, is cut to 4 and shows up as a difference.
  if (static_cast<float>(t.stepsPerBeat) != spb) r.Problem("\"stepsPerBeat\" must be a whole number");
  r.Number("volume", t.volume, 0, 4);
  r.Bool("loop", t.loop);

  if (j.contains("echo")) {
    FieldReader e(j["echo"], errors, where + "echo: ");
    if (!j["echo"].is_object()) {
      e.Problem("must be an object");
    } else {
      e.OnlyKeys({"steps", "feedback", "volume", "lowpass"});
      float steps = static_cast<float>(t.echo.steps);
      e.Number("steps", steps, 1, 64);
      t.echo.steps = static_cast<int>(steps);
      e.Number("feedback", t.echo.feedback, 0, 0.95f);
      e.Number("volume", t.echo.volume, 0, 2);
      e.Number("lowpass", t.echo.lowpass, 100, 20000);
    }
  }

  std::map<std::string, int> instrumentIndex;
  // The contains test comes first: on a const object, operator[] must not be used with a missing
  // key.
  if (!j.contains("instruments") || !j["instruments"].is_object() || j["instruments"].empty()) {
    r.Problem("\"instruments\" must be an object naming at least one instrument");
  } else {
    for (const auto& [name, desc] : j["instruments"].items()) {
      auto ins = ReadInstrument(desc, where + "instrument " + Quoted(name) + ": ", errors);
      if (!ins) continue;
      instrumentIndex[name] = static_cast<int>(t.instruments.size());
      t.instruments.push_back(std::move(*ins));
    }
  }

  std::map<std::string, int> channelIndex;
  if (!j.contains("channels") || !j["channels"].is_object() || j["channels"].empty()) {
    r.Problem("\"channels\" must be an object naming at least one channel");
  } else {
    for (const auto& [name, desc] : j["channels"].items()) {
      FieldReader c(desc, errors, where + "channel " + Quoted(name) + ": ");
      if (!desc.is_object()) {
        c.Problem("must be an object");
        continue;
      }
      c.OnlyKeys({"instrument", "volume", "echo"});
      Channel ch;
      ch.name = name;
      std::string instrument;
      c.Text("instrument", instrument, true);
      c.Number("volume", ch.volume, 0, 4);
      c.Number("echo", ch.echo, 0, 4);
      auto it = instrumentIndex.find(instrument);
      if (it != instrumentIndex.end()) {
        ch.instrument = it->second;
      } else if (!instrument.empty() && !Names(j, "instruments", instrument)) {
        c.Problem("unknown instrument " + Quoted(instrument));
      }
      // Channels kept past here have a valid instrument index, which RenderChannel and the `hit`
      // lookup below use unchecked.
      if (it == instrumentIndex.end()) continue;
      channelIndex[name] = static_cast<int>(t.channels.size());
      t.channels.push_back(std::move(ch));
    }
  }

  std::map<std::string, Pattern> patterns;
  if (!j.contains("patterns") || !j["patterns"].is_object() || j["patterns"].empty()) {
    r.Problem("\"patterns\" must be an object naming at least one pattern");
  } else {
    for (const auto& [name, desc] : j["patterns"].items()) {
      FieldReader p(desc, errors, where + "pattern " + Quoted(name) + ": ");
      if (!desc.is_object() || desc.empty()) {
        p.Problem("must be an object of lines by channel");
        continue;
      }
      Pattern pat;
      for (const auto& [channel, lineDesc] : desc.items()) {
        auto ci = channelIndex.find(channel);
        if (ci == channelIndex.end()) {
          if (!Names(j, "channels", channel))
            p.Problem("unknown channel " + Quoted(channel));
          continue;
        }
        Line line;
        std::string problem;
        float hit = t.instruments[t.channels[ci->second].instrument].hitFreq;
        if (!ReadLine(lineDesc, hit, line, problem)) {
          p.Problem("channel " + Quoted(channel) + ": " + problem);
          continue;
        }
        pat.length = std::max(pat.length, static_cast<int>(line.size()));
        pat.lines[ci->second] = std::move(line);
      }
      // Waits until all lines are read, as the longest sets the length. With 16 steps, lines of 1,
      // 2, 4, 8 or 16 pass and one of 6 is refused.
      for (const auto& [c, line] : pat.lines) {
        if (pat.length % static_cast<int>(line.size()) != 0)
          p.Problem("channel " + Quoted(t.channels[c].name) + " has " + std::to_string(line.size()) +
                    " steps, which do not fill the pattern's " + std::to_string(pat.length));
      }
      patterns[name] = std::move(pat);
    }
  }

  std::vector<const Pattern*> order;
  if (!j.contains("order") || !j["order"].is_array() || j["order"].empty()) {
    r.Problem("\"order\" must be a non-empty list of pattern names");
  } else {
    for (const auto& entry : j["order"]) {
      if (!entry.is_string()) {
        r.Problem("\"order\" must hold pattern names");
        continue;
      }
      auto it = patterns.find(entry.get<std::string>());
      if (it == patterns.end()) {
        if (!Names(j, "patterns", entry.get<std::string>()))
          r.Problem("\"order\" names unknown pattern " + Quoted(entry.get<std::string>()));
        continue;
      }
      // Points into `patterns`, whose map nodes stay put; the same pattern may be listed more than
      // once.
      order.push_back(&it->second);
      t.totalSteps += it->second.length;
    }
  }
  if (errors.size() != before) return std::nullopt;

  // At tempo 120 with 4 steps a beat a step lasts 0.125 seconds, so 1440 steps pass and 1441 do
  // not.
  if (t.totalSteps * StepFrames(t) / kSampleRate > kMaxTrackSeconds) {
    r.Problem("is longer than 3 minutes");
    return std::nullopt;
  }
  // On a loop, AddEcho adds nothing once the delay reaches the track's length, so a track of 16
  // steps allows an echo of at most 15.
  if (t.echo.volume > 0 && t.echo.steps >= t.totalSteps) {
    r.Problem("echo: \"steps\" must be shorter than the track");
    return std::nullopt;
  }
  Sequence(order, t);
  return t;
}

}  // namespace sv::synth
