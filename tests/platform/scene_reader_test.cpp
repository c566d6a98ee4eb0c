// The scene and template reader: a wrong value or a key nobody reads is told in
// one log line naming the file, the object and the key, and the part keeps its
// own default; nothing in a description can end the game.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "platform/scene_files.h"
#include "support/harness.h"

using namespace sv;

namespace {

// Reads one value of every kind a behaviour can ask for; each field starts
// from a default of its own, so a kept default shows.
struct Reader : Behaviour {
  // The starting values here are mostly not the zero of their type, so a wrong value that slipped
  // through as 0, false or an empty text would be noticed.
  float speed = 1.5f;
  int count = 7;
  bool on = true;
  std::string label = "plain";
  Vec3 where{1, 2, 3};
  // The lists have no default to pass to the reader; for them, keeping the default means staying
  // empty.
  std::vector<int> counts;
  std::vector<float> steps;
  std::vector<std::string> names;
  SpriteId look = kNoSprite;
  std::vector<SpriteId> looks;
  ClipId cue = kNoClip;
  std::vector<ClipId> cues;
  TemplateId spawn = kNoTemplate;
  float subSpeed = 2.5f;
  // Each scalar passes its current value as the fallback, so a missing or wrong key leaves the
  // field as it was. Every key has to be asked for here, because a key that is never asked for is
  // logged as unknown.
  void Load(const Props& p, Loader&) override {
    speed = p.Float("speed", speed);
    count = p.Int("count", count);
    on = p.Bool("on", on);
    label = p.Str("label", label);
    where = p.Vec("where", where);
    // A list is taken whole or not at all: [1, "x"] leaves it empty rather than holding the 1.
    counts = p.Ints("counts");
    steps = p.Floats("steps");
    names = p.Strs("names");
    // Sprites, clips and templates are written as names in the file and arrive here as ids.
    look = p.Sprite("look");
    looks = p.SpriteList("looks");
    cue = p.Clip("cue");
    cues = p.ClipList("cues");
    spawn = p.Template("spawn");
    // The nested reader carries its path along, so a mistake inside is told as
    // "components.Reader.sub.speed". When "sub" is 5 instead of an object, that one mistake is
    // logged for "sub", and reading "speed" from it then gives the fallback without a second line.
    subSpeed = p.Child("sub").Float("speed", subSpeed);
  }
};

// A behaviour that reads nothing: every key given to it is one too many.
struct Quiet : Behaviour {};

// Each test gets a reset engine with an empty scene booted, and its own resources folder. Most
// tests write one small scene file, build it into the running world and then compare both the
// objects and the log with what was due.
class SceneReaderTest : public ::testing::Test {
 protected:
  // The kinds, the sprite and the template must be known before a scene file names them, so they
  // are all added before the first build.
  void SetUp() override {
    svtest::ResetEngine();
    Components::Register<Reader>("Reader");
    Components::Register<Quiet>("Quiet");
    SpriteImage dot;
    dot.name = "dot";
    // One pixel needs exactly one colour value in rgba, which is what the list below holds.
    dot.width = dot.height = 1;
    dot.rgba = {0xffffffffu};
    Sprites::Add(dot);
    Templates::Add("Spawnling", nlohmann::json{{"name", "Spawnling"}});
    // Registered scenes do not survive a reset, so this is done for every test, not once for the
    // run.
    SceneManager::Register("Empty", [] {});
    Engine::Boot("Empty");
  }
  void TearDown() override { Engine::Reset(); }

  // Builds scenes/t.json holding the one object `object` (named "Thing").
  GameObject* BuildOne(const std::string& object) {
    // The same path is overwritten each time, so the file name expected in the log lines is the
    // same for every case.
    files_.Write("scenes/t.json", "{\"objects\": [" + object + "]}");
    // The log is cleared just before the build, so callers can count the lines of this one
    // description.
    Log::ClearBuffer();
    // Mistakes in a description must not make the build fail. This expectation only records a
    // failure and goes on, so callers still have to check the returned pointer for null.
    EXPECT_TRUE(BuildSceneFromFile("scenes/t.json")) << object;
    return FindObject("Thing");
  }

  // The log lines holding every one of the fragments.
  static int LinesWith(const std::vector<std::string>& fragments) {
    // All fragments must stand in the same line. Mistakes spread over two lines, such as the right
    // key in one and the right file in another, do not count as a match.
    int n = 0;
    for (const std::string& line : Log::Buffer()) {
      bool all = true;
      for (const std::string& f : fragments) all = all && line.find(f) != std::string::npos;
      if (all) ++n;
    }
    return n;
  }

  // Used as the message of failed expectations, so a wrong count shows the lines that were really
  // logged.
  static std::string Dump() {
    std::string s;
    for (const std::string& line : Log::Buffer()) s += "  " + line + "\n";
    return s;
  }

  // The folder outlives SetUp and TearDown, being built before the one and removed after the
  // other.
  svtest::SceneFiles files_;
};

// One row of a table: a description with a single mistake, the log line it must cause and a check
// that the mistake changed nothing. Rows are independent, so a new kind of mistake needs only a
// new row.
struct BadValue {
  const char* object;    // the description of "Thing"
  // The key is a path from the object down, such as "body.mass" for the mass inside "body".
  const char* key;       // the key as the log line names it
  const char* expected;  // what the line says was due
  // Looks at the built object and says whether the value still is what it would have been without
  // the faulty key.
  std::function<bool(GameObject&)> keptDefault;
};

// Covers the keys an object reads itself, as opposed to those read by a behaviour. A faulty value
// must cost only that value: the object is still built, and for nearly all parts the component is
// there with its own defaults.
TEST_F(SceneReaderTest, AWrongValueOfABuiltInPartIsToldOnceAndThePartKeepsItsDefault) {
  // Some rows have the right type and fail on range or form. 1e39 is beyond the largest float,
  // about 3.4e38, and 1e12 does not fit a 32-bit int. "#12345" has five digits, "#gg0000" has
  // digits that are not hexadecimal, and the colour [1, 2, 0] has a part above 1. The checks test
  // for the component first, because even "body": 3 must still give a body with the default mass.
  const BadValue cases[] = {
      {R"({"name": "Thing", "pos": [0, "up", 0]})", "pos", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.localPosition == Vec3{}; }},
      {R"({"name": "Thing", "pos": "here"})", "pos", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.localPosition == Vec3{}; }},
      {R"({"name": "Thing", "pos": [1]})", "pos", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.localPosition == Vec3{}; }},
      {R"({"name": "Thing", "pos": [1, 2, 3, 4]})", "pos", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.localPosition == Vec3{}; }},
      {R"({"name": "Thing", "pos": [1e39, 0, 0]})", "pos", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.localPosition == Vec3{}; }},
      {R"({"name": "Thing", "angle": "left"})", "angle", "a number",
       [](GameObject& o) { return o.localAngle == 0; }},
      {R"({"name": "Thing", "scale": [1, "a"]})", "scale", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.localScale == Vec3{1, 1, 1}; }},
      {R"({"name": "Thing", "scale": true})", "scale", "a number or a list of 2 or 3 numbers",
       [](GameObject& o) { return o.localScale == Vec3{1, 1, 1}; }},
      {R"({"name": "Thing", "active": "no"})", "active", "true or false",
       [](GameObject& o) { return o.activeSelf(); }},
      {R"({"name": "Thing", "tag": 5})", "tag", "a text",
       [](GameObject& o) { return o.CompareTag("Untagged"); }},
      {R"({"name": "Thing", "body": {"mass": "heavy"}})", "body.mass", "a number",
       [](GameObject& o) { return o.body() && o.body()->mass == Body().mass; }},
      {R"({"name": "Thing", "body": {"velocity": [1, "fast"]}})", "body.velocity", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.body() && o.body()->velocity == Vec2{}; }},
      {R"({"name": "Thing", "body": 3})", "body", "an object",
       [](GameObject& o) { return o.body() && o.body()->mass == Body().mass; }},
      {R"({"name": "Thing", "collider": {"circle": "round"}})", "collider.circle", "a number",
       [](GameObject& o) { return o.collider() && o.collider()->radius == Collider().radius; }},
      {R"({"name": "Thing", "collider": {"box": [1, 2, 3, 4]}})", "collider.box", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.collider() && o.collider()->size == Collider().size; }},
      {R"({"name": "Thing", "collider": {"offset": "left"}})", "collider.offset", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.collider() && o.collider()->offset == Vec2{}; }},
      {R"({"name": "Thing", "sprite": {"layer": 1e12}})", "sprite.layer", "a whole number",
       [](GameObject& o) { return o.sprite() && o.sprite()->layer == 0; }},
      {R"({"name": "Thing", "sprite": {"order": 2.5}})", "sprite.order", "a whole number",
       [](GameObject& o) { return o.sprite() && o.sprite()->order == 0; }},
      {R"({"name": "Thing", "sprite": {"name": 4}})", "sprite.name", "a text",
       [](GameObject& o) { return o.sprite() && o.sprite()->sprite == kNoSprite; }},
      {R"({"name": "Thing", "sprite": {"color": [1, "red", 0]}})", "sprite.color", "a colour",
       [](GameObject& o) { return o.sprite() && o.sprite()->color == Color{}; }},
      {R"({"name": "Thing", "sprite": {"color": "#12345"}})", "sprite.color", "a colour",
       [](GameObject& o) { return o.sprite() && o.sprite()->color == Color{}; }},
      {R"({"name": "Thing", "sprite": {"color": "#gg0000"}})", "sprite.color", "a colour",
       [](GameObject& o) { return o.sprite() && o.sprite()->color == Color{}; }},
      {R"({"name": "Thing", "sprite": {"color": [1, 2, 0]}})", "sprite.color", "a colour",
       [](GameObject& o) { return o.sprite() && o.sprite()->color == Color{}; }},
      {R"({"name": "Thing", "sprite": 5})", "sprite", "a text or an object",
       [](GameObject& o) { return o.sprite() && o.sprite()->sprite == kNoSprite; }},
      {R"({"name": "Thing", "frames": {"fps": "fast"}})", "frames.fps", "a number",
       [](GameObject& o) { return o.spriteAnimation() && o.spriteAnimation()->fps == SpriteAnimation().fps; }},
      {R"({"name": "Thing", "frames": {"names": "dot"}})", "frames.names", "a list of texts",
       [](GameObject& o) { return o.spriteAnimation() && o.spriteAnimation()->frames.empty(); }},
      {R"({"name": "Thing", "frames": {"loop": 1}})", "frames.loop", "true or false",
       [](GameObject& o) { return o.spriteAnimation() && !o.spriteAnimation()->loop; }},
      {R"({"name": "Thing", "sound": {"volume": "loud"}})", "sound.volume", "a number",
       [](GameObject& o) { return o.sound() && o.sound()->volume == 1; }},
      {R"({"name": "Thing", "sound": {"clip": ["a"]}})", "sound.clip", "a text",
       [](GameObject& o) { return o.sound() && o.sound()->clip == kNoClip; }},
      {R"({"name": "Thing", "camera": {"size": "wide"}})", "camera.size", "a number",
       [](GameObject& o) { return o.GetComponent<Camera>() && o.GetComponent<Camera>()->orthographicSize == Camera().orthographicSize; }},
      {R"({"name": "Thing", "rect": [100, "tall"]})", "rect", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.GetComponent<UIRect>() && o.GetComponent<UIRect>()->size == UIRect().size; }},
      {R"({"name": "Thing", "rect": [1, 1], "layer": "top"})", "layer", "a whole number",
       [](GameObject& o) { return o.GetComponent<UIRect>() && o.GetComponent<UIRect>()->layer == 0; }},
      {R"({"name": "Thing", "rect": [1, 1], "world": "yes"})", "world", "true or false",
       [](GameObject& o) { return o.GetComponent<UIRect>() && !o.GetComponent<UIRect>()->world; }},
      {R"({"name": "Thing", "rect": [1, 1], "focus": "first"})", "focus", "a number or false",
       [](GameObject& o) { auto* r = o.GetComponent<UIRect>(); return r && r->focusable && r->focusOrder == UIRect::kByPlace; }},
      {R"({"name": "Thing", "rect": [1, 1], "focus": 1.5})", "focus", "a whole number",
       [](GameObject& o) { auto* r = o.GetComponent<UIRect>(); return r && r->focusOrder == UIRect::kByPlace; }},
      {R"({"name": "Thing", "rect": [1, 1], "shortcut": 3})", "shortcut", "a text",
       [](GameObject& o) { return o.GetComponent<UIRect>() && o.GetComponent<UIRect>()->shortcut.empty(); }},
      {R"({"name": "Thing", "text": {"size": "big"}})", "text.size", "a number",
       [](GameObject& o) { return o.GetComponent<UIText>() && o.GetComponent<UIText>()->fontSize == UIText().fontSize; }},
      {R"({"name": "Thing", "text": {"align": "middle"}})", "text.align", "\"left\", \"center\" or \"right\"",
       [](GameObject& o) { return o.GetComponent<UIText>() && o.GetComponent<UIText>()->align == UIText::Align::Center; }},
      {R"({"name": "Thing", "text": {"color": "red"}})", "text.color", "a colour",
       [](GameObject& o) { return o.GetComponent<UIText>() && o.GetComponent<UIText>()->color == Color{}; }},
      {R"({"name": "Thing", "text": 12})", "text", "a text or an object",
       [](GameObject& o) { return o.GetComponent<UIText>() && o.GetComponent<UIText>()->text.empty(); }},
      {R"({"name": "Thing", "image": {"fill": "half"}})", "image.fill", "a number from 0 to 1",
       [](GameObject& o) { return o.GetComponent<UIImage>() && o.GetComponent<UIImage>()->fillAmount == 1; }},
      {R"({"name": "Thing", "image": {"fill": 2}})", "image.fill", "a number from 0 to 1",
       [](GameObject& o) { return o.GetComponent<UIImage>() && o.GetComponent<UIImage>()->fillAmount == 1; }},
      {R"({"name": "Thing", "image": {"sprite": false}})", "image.sprite", "a text",
       [](GameObject& o) { return o.GetComponent<UIImage>() && o.GetComponent<UIImage>()->sprite == kNoSprite; }},
      {R"({"name": "Thing", "button": {"interactable": "yes"}})", "button.interactable", "true or false",
       [](GameObject& o) { return o.GetComponent<UIButton>() && o.GetComponent<UIButton>()->interactable; }},
      {R"({"name": "Thing", "button": 5})", "button", "a text or an object",
       [](GameObject& o) { return o.GetComponent<UIButton>() && o.GetComponent<UIButton>()->onClick.method.empty(); }},
      {R"({"name": "Thing", "toggle": {"on": "yes"}})", "toggle.on", "true or false",
       [](GameObject& o) { return o.GetComponent<UIToggle>() && !o.GetComponent<UIToggle>()->isOn; }},
      {R"({"name": "Thing", "toggle": {"group": 3}})", "toggle.group", "a text",
       [](GameObject& o) { return o.GetComponent<UIToggle>() && o.GetComponent<UIToggle>()->group.empty(); }},
      {R"({"name": "Thing", "animator": {"On": [[0, "a"]]}})", "animator.On", "a list of keys",
       [](GameObject& o) { return o.animator() && o.animator()->clips.empty(); }},
      {R"({"name": "Thing", "animator": {"On": "fade"}})", "animator.On", "a list of keys",
       [](GameObject& o) { return o.animator() && o.animator()->clips.empty(); }},
      {R"({"name": "Thing", "animator": {"On": [[0, 1, 1, 9]]}})", "animator.On", "a list of keys",
       [](GameObject& o) { return o.animator() && o.animator()->clips.empty(); }},
      {R"({"name": "Thing", "animator": [1]})", "animator", "an object",
       [](GameObject& o) { return !o.animator() || o.animator()->clips.empty(); }},
      {R"({"name": "Thing", "children": {"name": "Kid"}})", "children", "a list of objects",
       [](GameObject& o) { return o.children().empty(); }},
      {R"({"name": "Thing", "children": [5]})", "children", "a list of objects",
       [](GameObject& o) { return o.children().empty(); }},
      {R"({"name": "Thing", "components": []})", "components", "an object",
       [](GameObject& o) { return o.behaviours().empty(); }},
      {R"({"name": "Thing", "components": {"Reader": 5}})", "components.Reader", "an object",
       [](GameObject& o) { return o.GetComponent<Reader>() && o.GetComponent<Reader>()->speed == 1.5f; }},
      {R"({"name": "Thing", "template": 7})", "template", "a text",
       [](GameObject& o) { return o.children().empty(); }},
  };
  // All rows are built into the same running world, one after another, so each must clear its
  // object out of the way at the end.
  for (const BadValue& c : cases) {
    SCOPED_TRACE(c.object);
    GameObject* o = BuildOne(c.object);
    // A null object would crash the check below, so the test stops here instead.
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(c.keptDefault(*o));
    // The key is matched with its quotes, so a line about "body.mass" cannot pass for one about
    // "body".
    EXPECT_EQ(LinesWith({"scenes/t.json", "\"Thing\"", std::string("\"") + c.key + "\"", c.expected}), 1) << Dump();
    // Together with the line above this shows that the one matching line is the only one: no
    // second complaint follows from the same mistake.
    EXPECT_EQ(Log::Buffer().size(), 1u) << Dump();
    // The next row also builds a "Thing". Switching this one off and renaming it keeps FindObject
    // from returning the old object, which would test the wrong description.
    o->SetActive(false);
    o->name = "Done";
  }
}

// The same promise for values a behaviour asks for through Props, where the fallback is whatever
// the behaviour passed in rather than a component's built-in default.
TEST_F(SceneReaderTest, AWrongValueForABehaviourIsToldOnceAndItsFieldKeepsItsDefault) {
  // Here the object column holds only what goes between the braces of "Reader", and the key leaves
  // out the "components.Reader." in front; the loop adds both. The rows try each kind of value
  // Reader asks for, with numbers out of range among them: -3000000000 lies below the smallest
  // 32-bit int, -2147483648.
  const BadValue cases[] = {
      {"\"speed\": \"fast\"", "speed", "a number", [](GameObject& o) { return o.GetComponent<Reader>()->speed == 1.5f; }},
      {"\"speed\": 1e39", "speed", "a number", [](GameObject& o) { return o.GetComponent<Reader>()->speed == 1.5f; }},
      {"\"count\": 1e12", "count", "a whole number", [](GameObject& o) { return o.GetComponent<Reader>()->count == 7; }},
      {"\"count\": -3000000000", "count", "a whole number", [](GameObject& o) { return o.GetComponent<Reader>()->count == 7; }},
      {"\"count\": \"3\"", "count", "a whole number", [](GameObject& o) { return o.GetComponent<Reader>()->count == 7; }},
      {"\"on\": 1", "on", "true or false", [](GameObject& o) { return o.GetComponent<Reader>()->on; }},
      {"\"label\": 5", "label", "a text", [](GameObject& o) { return o.GetComponent<Reader>()->label == "plain"; }},
      {"\"where\": [1, \"x\"]", "where", "a list of 2 or 3 numbers",
       [](GameObject& o) { return o.GetComponent<Reader>()->where == Vec3{1, 2, 3}; }},
      {"\"counts\": [1, \"x\"]", "counts", "a list of whole numbers", [](GameObject& o) { return o.GetComponent<Reader>()->counts.empty(); }},
      {"\"counts\": [1, 1e12]", "counts", "a list of whole numbers", [](GameObject& o) { return o.GetComponent<Reader>()->counts.empty(); }},
      {"\"counts\": \"1,2\"", "counts", "a list of whole numbers", [](GameObject& o) { return o.GetComponent<Reader>()->counts.empty(); }},
      {"\"steps\": [1, true]", "steps", "a list of numbers", [](GameObject& o) { return o.GetComponent<Reader>()->steps.empty(); }},
      {"\"names\": [\"a\", 5]", "names", "a list of texts", [](GameObject& o) { return o.GetComponent<Reader>()->names.empty(); }},
      {"\"look\": 5", "look", "a text", [](GameObject& o) { return o.GetComponent<Reader>()->look == kNoSprite; }},
      {"\"looks\": \"dot\"", "looks", "a list of texts", [](GameObject& o) { return o.GetComponent<Reader>()->looks.empty(); }},
      {"\"cue\": {}", "cue", "a text", [](GameObject& o) { return o.GetComponent<Reader>()->cue == kNoClip; }},
      {"\"cues\": [5]", "cues", "a list of texts", [](GameObject& o) { return o.GetComponent<Reader>()->cues.empty(); }},
      {"\"spawn\": []", "spawn", "a text", [](GameObject& o) { return o.GetComponent<Reader>()->spawn == kNoTemplate; }},
      {"\"sub\": 5", "sub", "an object", [](GameObject& o) { return o.GetComponent<Reader>()->subSpeed == 2.5f; }},
      {"\"sub\": {\"speed\": \"x\"}", "sub.speed", "a number",
       [](GameObject& o) { return o.GetComponent<Reader>()->subSpeed == 2.5f; }},
  };
  for (const BadValue& c : cases) {
    SCOPED_TRACE(c.object);
    // The row "sub": 5 becomes {"name": "Thing", "components": {"Reader": {"sub": 5}}}.
    GameObject* o = BuildOne(std::string(R"({"name": "Thing", "components": {"Reader": {)") + c.object + "}}}");
    ASSERT_NE(o, nullptr);
    // The checks in the table use the component without testing for null, so its presence has to
    // be settled first.
    ASSERT_NE(o->GetComponent<Reader>(), nullptr);
    EXPECT_TRUE(c.keptDefault(*o));
    // For the key sub.speed this gives "components.Reader.sub.speed", quotes included, which is
    // the full path the log uses.
    std::string key = std::string("\"components.Reader.") + c.key + "\"";
    EXPECT_EQ(LinesWith({"scenes/t.json", "\"Thing\"", key, c.expected}), 1) << Dump();
    EXPECT_EQ(Log::Buffer().size(), 1u) << Dump();
    // As in the test above, the object gives up its name so that the next row finds its own.
    o->SetActive(false);
    o->name = "Done";
  }
}

// A misspelt key has no wrong value to report, so without this line the mistake would go
// unnoticed. The rows place one at each level: on the object, in a part, in a behaviour, in a
// behaviour's nested object and on a child.
TEST_F(SceneReaderTest, AKeyNobodyReadsIsToldOnce) {
  struct Case {
    const char* object;
    // A child is named by its path from the root object, so the mistake in "Kid" is told for
    // "Thing/Kid".
    const char* where;  // the object as the line names it
    const char* key;
  } cases[] = {
      {R"({"name": "Thing", "colider": {"box": [1, 1]}})", "\"Thing\"", "colider"},
      {R"({"name": "Thing", "sprite": {"name": "dot", "layr": 2}})", "\"Thing\"", "sprite.layr"},
      {R"({"name": "Thing", "components": {"Reader": {"maxShotDely": 2}}})", "\"Thing\"", "components.Reader.maxShotDely"},
      {R"({"name": "Thing", "components": {"Reader": {"sub": {"sped": 2}}}})", "\"Thing\"", "components.Reader.sub.sped"},
      {R"({"name": "Thing", "components": {"Quiet": {"speed": 2}}})", "\"Thing\"", "components.Quiet.speed"},
      {R"({"name": "Thing", "children": [{"name": "Kid", "scael": [1, 1]}]})", "\"Thing/Kid\"", "scael"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.object);
    GameObject* o = BuildOne(c.object);
    ASSERT_NE(o, nullptr);
    // The key is given with its full path, as in "sprite.layr", so the line leads to the right
    // place even when the same word appears elsewhere.
    EXPECT_EQ(LinesWith({"scenes/t.json", c.where, "unknown key", std::string("\"") + c.key + "\""}), 1) << Dump();
    // One unknown key gives one line, and the valid keys beside it, such as the sprite's name,
    // give none.
    EXPECT_EQ(Log::Buffer().size(), 1u) << Dump();
    o->SetActive(false);
    o->name = "Done";
  }
}

// The counterpart of the tests for mistakes: one object uses all the built-in parts and every key
// Reader asks for. An empty log shows that valid keys are neither refused nor taken for unknown;
// the values are then checked, since a key that was read but not stored would log nothing either.
TEST_F(SceneReaderTest, ADescriptionUsingEveryPartReadsWithoutAWord) {
  // The values differ from the defaults wherever they are checked below, so a part left at its
  // default would fail.
  GameObject* o = BuildOne(R"({"name": "Thing", "tag": "Enemy", "active": true, "pos": [1, 2, 0], "angle": 30,
    "scale": [1, 2], "body": {"mass": 2, "velocity": [0, -1]}, "collider": {"circle": 0.25, "offset": [0, 0.5]},
    "sprite": {"name": "dot", "layer": 2, "order": 1, "color": "#ff8000"},
    "frames": {"names": ["dot", "dot"], "fps": 10, "loop": true},
    "sound": {"clip": "shoot", "loop": true, "volume": 0.5}, "camera": {"size": 5},
    "rect": [10, 20], "world": true, "layer": 3,
    "text": {"text": "Hi", "size": 20, "color": [1, 1, 1, 0.5], "align": "left"},
    "image": {"sprite": "dot", "color": [0, 0, 0], "fill": 0.5},
    "button": {"onClick": "@Thing.Ping", "interactable": false},
    "toggle": {"on": true, "group": "g", "onTurnedOn": "@Thing.Ping"},
    "animator": {"On": [[0, 0], [1, 1, 1.2]]},
    "components": {"Reader": {"speed": 3, "count": -4, "on": false, "label": "x", "where": [4, 5],
                              "counts": [1, 2], "steps": [0.5], "names": ["n"], "look": "dot", "looks": ["dot"],
                              "cue": "shoot", "cues": ["shoot"], "spawn": "Spawnling", "sub": {"speed": 9}},
                   "Quiet": {}},
    "children": [{"name": "Kid", "template": "Spawnling", "collider": {"box": [2, 3]}}]})");
  // Everything below reaches through this pointer, so the test stops if the object was not found.
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(Log::Buffer().empty()) << Dump();
  // And what was read arrived.
  EXPECT_TRUE(o->CompareTag("Enemy"));
  // A list of two numbers fills x and y and leaves z at 0, for the scale as well, where the
  // default would be 1.
  EXPECT_EQ(o->localScale, Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(o->body()->mass, 2);
  EXPECT_EQ(o->body()->velocity, Vec2(0, -1));
  EXPECT_EQ(o->collider()->shape, Collider::Shape::Circle);
  EXPECT_FLOAT_EQ(o->collider()->radius, 0.25f);
  EXPECT_EQ(o->sprite()->layer, 2);
  // In "#ff8000" the middle pair, 80, is 128 in decimal, so green is 128/255. With no alpha given
  // the colour is fully opaque.
  EXPECT_EQ(o->sprite()->color, (Color{1, 128 / 255.f, 0, 1}));
  EXPECT_EQ(o->spriteAnimation()->frames.size(), 2u);
  EXPECT_TRUE(o->sound()->loop);
  EXPECT_FLOAT_EQ(o->GetComponent<Camera>()->orthographicSize, 5);
  auto* rect = o->GetComponent<UIRect>();
  EXPECT_EQ(rect->size, Vec2(10, 20));
  EXPECT_TRUE(rect->world);
  // This is the "layer" beside "rect"; the sprite has a layer of its own, 2, inside its part, and
  // the two must not be mixed up.
  EXPECT_EQ(rect->layer, 3);
  EXPECT_EQ(o->GetComponent<UIText>()->align, UIText::Align::Left);
  EXPECT_FLOAT_EQ(o->GetComponent<UIImage>()->fillAmount, 0.5f);
  // "@Thing.Ping" is split at the dot, and only the part after it is the method.
  EXPECT_EQ(o->GetComponent<UIButton>()->onClick.method, "Ping");
  EXPECT_TRUE(o->GetComponent<UIToggle>()->isOn);
  // The next line uses operator[], which would add an empty clip if "On" were missing, and keys[1]
  // would then be out of range. The count is therefore asserted first.
  ASSERT_EQ(o->animator()->clips.count("On"), 1u);
  // The second key is [1, 1, 1.2], and its optional third number is the scale.
  EXPECT_FLOAT_EQ(o->animator()->clips["On"].keys[1].scale, 1.2f);
  auto* r = o->GetComponent<Reader>();
  EXPECT_FLOAT_EQ(r->speed, 3);
  EXPECT_EQ(r->count, -4);
  // The default of this field has z = 3, so the 0 shows that a list of two replaces the whole
  // vector instead of only x and y.
  EXPECT_EQ(r->where, Vec3(4, 5, 0));
  EXPECT_EQ(r->counts, (std::vector<int>{1, 2}));
  // Comparing ids shows that the name was looked up in the table of templates.
  EXPECT_EQ(r->spawn, Templates::Find("Spawnling"));
  EXPECT_FLOAT_EQ(r->subSpeed, 9);
  ASSERT_EQ(o->children().size(), 1u);
  // The child is based on a template that has no collider, so the box comes from the keys written
  // beside "template": they are applied as well, not ignored.
  EXPECT_EQ(o->children()[0]->collider()->size, Vec2(2, 3));
}

// An empty part still adds its component, and adds it unchanged. This catches a reader with
// fallbacks of its own that differ from the defaults in the component's class.
TEST_F(SceneReaderTest, EmptyPartsAreTheComponentsAsTheyAreMade) {
  GameObject* o = BuildOne(R"({"name": "Thing", "body": {}, "collider": {}, "sprite": {}, "frames": {},
    "sound": {}, "camera": {}, "text": {}, "image": {}, "button": {}, "toggle": {}, "animator": {}})");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(Log::Buffer().empty()) << Dump();
  // Most expectations compare with a freshly made component instead of a number, so changing a
  // default in its class does not break the test as long as the reader follows it.
  EXPECT_EQ(o->body()->mass, Body().mass);
  EXPECT_EQ(o->collider()->shape, Collider().shape);
  EXPECT_EQ(o->collider()->size, Collider().size);
  EXPECT_EQ(o->sprite()->layer, SpriteDrawer().layer);
  EXPECT_EQ(o->spriteAnimation()->fps, SpriteAnimation().fps);
  EXPECT_EQ(o->spriteAnimation()->loop, SpriteAnimation().loop);
  // The sound's volume and loop are compared with written values, so these two lines have to be
  // changed along with those defaults.
  EXPECT_EQ(o->sound()->volume, 1);
  EXPECT_EQ(o->sound()->loop, false);
  EXPECT_EQ(o->GetComponent<Camera>()->orthographicSize, Camera().orthographicSize);
  EXPECT_EQ(o->GetComponent<UIText>()->fontSize, UIText().fontSize);
  EXPECT_EQ(o->GetComponent<UIText>()->align, UIText().align);
  EXPECT_EQ(o->GetComponent<UIImage>()->fillAmount, UIImage().fillAmount);
  EXPECT_EQ(o->GetComponent<UIButton>()->interactable, UIButton().interactable);
  EXPECT_EQ(o->GetComponent<UIToggle>()->isOn, UIToggle().isOn);
}

// Covers the keys at the top of a scene file, which belong to no object. The log line is therefore
// looked up by file and key alone.
TEST_F(SceneReaderTest, SceneFileValuesAreCheckedToo) {
  // In the second row the list is there but its pair has only one tag; in the last the key is
  // misspelt, so the text due is the one for unknown keys.
  struct Case { const char* scene; const char* key; const char* expected; } cases[] = {
      {R"({"objects": {"name": "Thing"}})", "objects", "a list of objects"},
      {R"({"objects": [], "physics": [["Player"]]})", "physics", "a list of pairs of tags"},
      {R"({"objects": [], "physics": "all"})", "physics", "a list of pairs of tags"},
      {R"({"objects": [], "phisics": []})", "phisics", "unknown key"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.scene);
    files_.Write("scenes/s.json", c.scene);
    Log::ClearBuffer();
    // The build reports success even when "objects" itself is unusable: a mistake costs what it
    // describes, not the scene.
    EXPECT_TRUE(BuildSceneFromFile("scenes/s.json"));
    EXPECT_EQ(LinesWith({"scenes/s.json", std::string("\"") + c.key + "\"", c.expected}), 1) << Dump();
  }
}

// A template may be copied many times during play, so telling its mistakes at every copy would
// flood the log.
TEST_F(SceneReaderTest, ATemplateTellsItsMistakesAtItsFirstCopyOnly) {
  // There are two mistakes of different kinds, a misspelt key and a value of the wrong type, so
  // both sorts are shown to be told once.
  files_.Write("templates/t.json", R"({"Typo": {"name": "Typo", "spirte": {}, "body": {"mass": "x"}}})");
  Templates::LoadFolder(files_.templates());
  // Whatever loading logged is thrown away, so the lines counted below come from the copies.
  Log::ClearBuffer();
  // All three copies must succeed despite the mistakes.
  for (int i = 0; i < 3; ++i) ASSERT_NE(Instantiate(Templates::Find("Typo"), {0, 0, 0}), nullptr);
  // The line names the template's own file, although the object is made from code and not from a
  // scene file.
  EXPECT_EQ(LinesWith({"templates/t.json", "\"Typo\"", "unknown key", "\"spirte\""}), 1) << Dump();
  EXPECT_EQ(LinesWith({"templates/t.json", "\"Typo\"", "\"body.mass\"", "a number"}), 1) << Dump();
  // Three copies with two mistakes each would give 6 lines if every copy spoke up; 2 means that
  // only one did.
  EXPECT_EQ(Log::Buffer().size(), 2u) << Dump();
}

}  // namespace
