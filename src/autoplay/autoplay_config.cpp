/*
 * Turns the autoplay JSON into an AutoplayConfig, or into one message saying what is wrong and
 * where. LoadAutoplayConfig fetches the text and ParseAutoplayConfig walks it, handing each part
 * to a reader that starts from its struct's defaults and overrides the keys present. Readers of
 * objects check the key names first, so a misspelt key is an error and not a silent default. A
 * failed check throws Bad, which ParseAutoplayConfig catches together with the parser's own
 * exceptions.
 */
#include "autoplay/autoplay_config.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sv::autoplay {

namespace {
using json = nlohmann::json;

// With a trailing star only the start of the name is compared: "boss*" takes "boss" and "boss2"
// but not "bos", as a shorter name gives a shorter piece. A lone star takes every name. A star
// anywhere else is an ordinary character.
bool NameMatches(const std::string& pattern, std::string_view name) {
  if (!pattern.empty() && pattern.back() == '*')
    return name.substr(0, pattern.size() - 1) == std::string_view(pattern).substr(0, pattern.size() - 1);
  return name == pattern;
}

// A bad value stops the reading with a message that names where it is.
struct Bad {
  std::string what;
};

// The throw leaves all the readers at once, so code after a Need may rely on its condition.
void Need(bool ok, const std::string& what) {
  if (!ok) throw Bad{what};
}

// Each reader calls this before its lookups, which also settles that j is an object. The first
// unknown key ends the reading.
void CheckKeys(const json& j, std::initializer_list<const char*> known, const std::string& where) {
  Need(j.is_object(), where + " must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (const char* k : known) found = found || it.key() == k;
    Need(found, "unknown key \"" + it.key() + "\" in " + where);
  }
}

float Num(const json& j, const char* key, float fallback, const std::string& where) {
  // The test must precede j[key]: on a const json value, operator[] requires the key to exist. A
  // key set to null counts as present, so it fails the type check instead of taking the fallback.
  if (!j.contains(key)) return fallback;
  Need(j[key].is_number(), std::string(key) + " in " + where + " must be a number");
  return j[key].get<float>();
}

bool Flag(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key)) return false;
  Need(j[key].is_boolean(), std::string(key) + " in " + where + " must be true or false");
  return j[key].get<bool>();
}

std::string Text(const json& j, const char* key, const std::string& where) {
  // A missing key and an empty text give the same result, so callers treat empty as not set.
  if (!j.contains(key)) return {};
  Need(j[key].is_string(), std::string(key) + " in " + where + " must be a text");
  return j[key].get<std::string>();
}

Vec2 Pair(const json& j, const char* key, Vec2 fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  const json& v = j[key];
  // The size is tested before the elements, so v[0] and v[1] are only touched when both exist.
  Need(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(),
       std::string(key) + " in " + where + " must be two numbers");
  return {v[0].get<float>(), v[1].get<float>()};
}

// A missing key gives an empty list; a caller that needs entries must check for itself, as
// ReadPicture does.
std::vector<std::string> Texts(const json& j, const char* key, const std::string& where) {
  std::vector<std::string> out;
  if (!j.contains(key)) return out;
  Need(j[key].is_array(), std::string(key) + " in " + where + " must be a list of texts");
  for (const json& v : j[key]) {
    Need(v.is_string(), std::string(key) + " in " + where + " must be a list of texts");
    out.push_back(v.get<std::string>());
  }
  return out;
}

Kind KindNamed(const std::string& name, const std::string& where) {
  static const std::map<std::string, Kind> kinds{
      {"ignore", Kind::Ignore}, {"ship", Kind::Ship},     {"shield", Kind::Shield}, {"enemy", Kind::Enemy},
      {"boss", Kind::Boss},     {"bullet", Kind::Bullet}, {"beam", Kind::Beam},     {"pickup", Kind::Pickup}};
  auto it = kinds.find(name);
  // Names are matched exactly, capitals included: "Boss" is refused.
  Need(it != kinds.end(), "unknown kind \"" + name + "\" in " + where);
  return it->second;
}

// Only kind and names are required. The other keys fall back to the rule's defaults, or to false
// or 0.
PictureRule ReadPicture(const json& j, const std::string& where) {
  CheckKeys(j, {"kind", "names", "hitbox", "round", "bombClears", "bomber", "avoidAim", "column", "beamCycle", "aimOffset", "sway",
                "value"},
            where);
  PictureRule r;
  Need(j.contains("kind") && j["kind"].is_string(), where + " needs a kind");
  r.kind = KindNamed(j["kind"].get<std::string>(), where);
  r.names = Texts(j, "names", where);
  Need(!r.names.empty(), where + " names no picture");
  r.hitbox = Pair(j, "hitbox", r.hitbox, where);
  r.round = Flag(j, "round", where);
  r.bombClears = Flag(j, "bombClears", where);
  r.bomber = Flag(j, "bomber", where);
  r.avoidAim = Flag(j, "avoidAim", where);
  r.column = Pair(j, "column", r.column, where);
  // One pair carries two unlike values: [4, 2] means below height 4, with 2 seconds off. Left out,
  // both become 0, the mark for nothing known. The height may be negative, the seconds may not.
  Vec2 cycle = Pair(j, "beamCycle", {0, 0}, where);
  r.beamBelow = cycle.x;
  r.beamOff = cycle.y;
  Need(r.beamOff >= 0, "beamCycle in " + where + " needs a height and the seconds the beam stays off");
  r.aimOffset = Num(j, "aimOffset", 0, where);
  r.sway = Pair(j, "sway", r.sway, where);
  // Equal ends are accepted. The default range is so wide that it limits nothing in practice.
  Need(r.sway.x <= r.sway.y, "sway in " + where + " must run from left to right");
  r.value = Num(j, "value", 0, where);
  return r;
}

UiMatch ReadMatch(const json& j, const std::string& where) {
  CheckKeys(j, {"text", "picture"}, where);
  UiMatch m{Text(j, "text", where), Text(j, "picture", where)};
  // The two tests must differ, so exactly one of the fields is set: both and neither are refused
  // alike.
  Need(m.text.empty() != m.picture.empty(), where + " needs either a text or a picture");
  return m;
}

std::vector<UiMatch> ReadMatches(const json& j, const char* key, const std::string& where) {
  std::vector<UiMatch> out;
  if (!j.contains(key)) return out;
  Need(j[key].is_array(), std::string(key) + " in " + where + " must be a list");
  // The place grows as the reading goes deeper, giving messages such as "when of panels[2] needs
  // either a text or a picture".
  for (const json& m : j[key]) out.push_back(ReadMatch(m, std::string(key) + " of " + where));
  return out;
}

PanelRule ReadPanel(const json& j, const std::string& where) {
  CheckKeys(j, {"name", "tap", "when", "unless", "wait", "hold", "every", "tries"}, where);
  PanelRule r;
  r.name = Text(j, "name", where);
  Need(j.contains("tap"), where + " names nothing to tap");
  r.tap = ReadMatch(j["tap"], "tap of " + where);
  r.when = ReadMatches(j, "when", where);
  r.unless = ReadMatches(j, "unless", where);
  r.wait = Num(j, "wait", r.wait, where);
  r.hold = Num(j, "hold", r.hold, where);
  // Num reads floats, so a whole number is recognised by comparing the value with its truncated
  // self: 2.5 becomes 2 and is refused, 3 stays 3 and passes.
  float every = Num(j, "every", 1, where);
  Need(every >= 1 && every == static_cast<float>(static_cast<int>(every)), "every in " + where + " must be a whole number from 1");
  r.every = static_cast<int>(every);
  float tries = Num(j, "tries", 0, where);
  // Here 0 is allowed, as it stands for no limit.
  Need(tries >= 0 && tries == static_cast<float>(static_cast<int>(tries)), "tries in " + where + " must be a whole number");
  r.tries = static_cast<int>(tries);
  Need(r.wait >= 0 && r.hold > 0, "wait and hold in " + where + " must be times above 0");
  return r;
}

// Kinds left out keep the numbers in d: weights with only "boss": 80 changes boss and leaves enemy
// at 100. The returned values are placed by position, so they must follow the field order of
// PerDanger.
PerDanger ReadPerDanger(const json& j, const char* key, PerDanger d, const std::string& where) {
  if (!j.contains(key)) return d;
  std::string w = std::string(key) + " of " + where;
  CheckKeys(j[key], {"enemy", "boss", "beam", "bullet", "column"}, w);
  const json& v = j[key];
  return {Num(v, "enemy", d.enemy, w), Num(v, "boss", d.boss, w), Num(v, "beam", d.beam, w),
          Num(v, "bullet", d.bullet, w), Num(v, "column", d.column, w)};
}

// A new setting needs its name in the key list and a line that reads it. Without the first it is
// refused as unknown; without the second it is accepted and has no effect.
PlayTuning ReadPlay(const json& j) {
  const std::string w = "play";
  CheckKeys(j, {"maxSpeed", "horizon", "step", "decay", "exposure", "radii", "directions", "shipRadius", "weights", "margins",
                "homeY", "homeWeight", "alignWeight", "alignCap", "shotSpeed", "itemWeight", "itemReach",
                "itemFarWeight", "wallX", "wallWeight", "stickWeight", "moveWeight", "bomberLine", "bomberLead",
                "bombDanger", "bombCooldown", "bombReserve", "bombHold", "safeWindow", "historySeconds", "trackGate",
                "gripOffsetY", "regripShift", "edgeMargin", "fieldMin", "fieldMax"},
            w);
  PlayTuning p;
  p.maxSpeed = Num(j, "maxSpeed", p.maxSpeed, w);
  p.horizon = Num(j, "horizon", p.horizon, w);
  p.step = Num(j, "step", p.step, w);
  p.decay = Num(j, "decay", p.decay, w);
  p.exposure = Num(j, "exposure", p.exposure, w);
  if (j.contains("radii")) {
    Need(j["radii"].is_array() && !j["radii"].empty(), "radii in play must be a list of distances");
    // A given list replaces the default distances rather than adding to them. An empty one has
    // been refused already, so radii never ends up empty.
    p.radii.clear();
    for (const json& r : j["radii"]) {
      Need(r.is_number() && r.get<float>() > 0, "radii in play must be distances above 0");
      p.radii.push_back(r.get<float>());
    }
  }
  // The number passes through float and loses its fraction: 16.9 gives 16. The range check further
  // down sees the shortened value.
  p.directions = static_cast<int>(Num(j, "directions", static_cast<float>(p.directions), w));
  p.shipRadius = Num(j, "shipRadius", p.shipRadius, w);
  p.weights = ReadPerDanger(j, "weights", p.weights, w);
  p.margins = ReadPerDanger(j, "margins", p.margins, w);
  p.homeY = Num(j, "homeY", p.homeY, w);
  p.homeWeight = Num(j, "homeWeight", p.homeWeight, w);
  p.alignWeight = Num(j, "alignWeight", p.alignWeight, w);
  p.alignCap = Num(j, "alignCap", p.alignCap, w);
  p.shotSpeed = Num(j, "shotSpeed", p.shotSpeed, w);
  p.itemWeight = Num(j, "itemWeight", p.itemWeight, w);
  p.itemReach = Num(j, "itemReach", p.itemReach, w);
  p.itemFarWeight = Num(j, "itemFarWeight", p.itemFarWeight, w);
  p.wallX = Num(j, "wallX", p.wallX, w);
  p.wallWeight = Num(j, "wallWeight", p.wallWeight, w);
  p.stickWeight = Num(j, "stickWeight", p.stickWeight, w);
  p.moveWeight = Num(j, "moveWeight", p.moveWeight, w);
  p.bomberLine = Num(j, "bomberLine", p.bomberLine, w);
  p.bomberLead = Num(j, "bomberLead", p.bomberLead, w);
  p.bombDanger = Num(j, "bombDanger", p.bombDanger, w);
  p.bombCooldown = Num(j, "bombCooldown", p.bombCooldown, w);
  p.bombReserve = static_cast<int>(Num(j, "bombReserve", static_cast<float>(p.bombReserve), w));
  p.bombHold = Num(j, "bombHold", p.bombHold, w);
  p.safeWindow = Num(j, "safeWindow", p.safeWindow, w);
  p.historySeconds = Num(j, "historySeconds", p.historySeconds, w);
  p.trackGate = Num(j, "trackGate", p.trackGate, w);
  p.gripOffsetY = Num(j, "gripOffsetY", p.gripOffsetY, w);
  p.regripShift = Num(j, "regripShift", p.regripShift, w);
  p.edgeMargin = Num(j, "edgeMargin", p.edgeMargin, w);
  p.fieldMin = Pair(j, "fieldMin", p.fieldMin, w);
  p.fieldMax = Pair(j, "fieldMax", p.fieldMax, w);
  // These checks wait until all keys are read, because they tie settings together and also cover
  // defaults: a file that sets only step to 1 fails against the default horizon of 0.8.
  Need(p.maxSpeed > 0 && p.horizon > 0 && p.step > 0 && p.step <= p.horizon && p.decay > 0,
       "maxSpeed, horizon, step and decay in play must be above 0, the step no longer than the horizon");
  Need(p.directions >= 4 && p.directions <= 64, "directions in play must be from 4 to 64");
  Need(p.fieldMin.x < p.fieldMax.x && p.fieldMin.y < p.fieldMax.y, "fieldMin in play must lie below and left of fieldMax");
  // The margin is taken off both ends of the view height, so 0.5 would leave no room between them.
  // With 0.04 and a height of 1000 pixels, 40 go at each end and 920 remain.
  Need(p.edgeMargin >= 0 && p.edgeMargin < 0.5f && p.bombHold > 0 && p.historySeconds > 0 && p.trackGate > 0,
       "edgeMargin in play must be from 0 to below 0.5, bombHold, historySeconds and trackGate above 0");
  return p;
}
}  // namespace

bool PictureRule::Matches(std::string_view picture) const {
  for (const std::string& n : names)
    if (NameMatches(n, picture)) return true;
  return false;
}

bool UiMatch::Matches(bool isText, std::string_view label) const {
  // A rule for a text never matches a picture, nor the reverse. The test for empty keeps an unset
  // field from matching an empty label.
  if (isText) return !text.empty() && NameMatches(text, label);
  return !picture.empty() && NameMatches(picture, label);
}

// On success error is left as it was, so callers must judge by the returned optional and not by
// the message.
std::optional<AutoplayConfig> ParseAutoplayConfig(std::string_view text, std::string& error) {
  try {
    json j = json::parse(text);
    CheckKeys(j, {"pictures", "bombButton", "bombIcon", "covers", "avoid", "flashSuffix", "panels", "minAlpha", "play"}, "the file");
    AutoplayConfig c;
    // The picture list is the only required key, though it may be empty.
    Need(j.contains("pictures") && j["pictures"].is_array(), "pictures must be a list");
    // The index in the message counts from 0, so pictures[3] is the fourth entry.
    for (size_t i = 0; i < j["pictures"].size(); ++i)
      c.pictures.push_back(ReadPicture(j["pictures"][i], "pictures[" + std::to_string(i) + "]"));
    c.bombButton = Text(j, "bombButton", "the file");
    c.bombIcon = Text(j, "bombIcon", "the file");
    c.covers = Texts(j, "covers", "the file");
    c.avoid = Texts(j, "avoid", "the file");
    c.flashSuffix = Text(j, "flashSuffix", "the file");
    if (j.contains("panels")) {
      Need(j["panels"].is_array(), "panels must be a list");
      for (size_t i = 0; i < j["panels"].size(); ++i)
        c.panels.push_back(ReadPanel(j["panels"][i], "panels[" + std::to_string(i) + "]"));
    }
    c.minAlpha = Num(j, "minAlpha", c.minAlpha, "the file");
    if (j.contains("play")) c.play = ReadPlay(j["play"]);
    return c;
  } catch (const json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
  } catch (const Bad& b) {
    error = b.what;
  }
  return std::nullopt;
}

std::optional<AutoplayConfig> LoadAutoplayConfig(const std::string& path, std::string& error) {
  // Binary mode hands the bytes to the parser without line-end conversion.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto c = ParseAutoplayConfig(text.str(), error);
  // The parser knows no path, so it is put in front here, as in "autoplay.json: pictures must be a
  // list".
  if (!c) error = path + ": " + error;
  return c;
}

}  // namespace sv::autoplay
