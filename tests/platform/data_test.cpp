// Templates, references inside them, sprite files and text resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_file.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// These tests hand the engine descriptions as text or JSON and check what comes out. Templates go
// in through Templates::Add, are looked up by name with Find and become live objects through
// Instantiate, where Boss keeps what its Load read so a test can compare it. Sprite text goes
// through ParseSpriteFile, which returns pictures and error lines side by side, and Resources
// turns names and paths into file text. Templates, pictures and the log are shared by the whole
// process, so tests clear the log before counting lines, and those that empty Sprites fill it
// again at the end.
struct Boss : Behaviour {
  ObjRef beam;
  Ref<svtest::Probe> bar;
  float speed = 0;
  void Load(const Props& p, Loader& l) override {
    speed = p.Float("speed");
    // References are handed to the loader along with the field to fill, not looked up here. They
    // must be set by the time Instantiate returns, when the tests read them.
    l.Obj(beam, p, "beam");
    l.Comp(bar, p, "bar");
  }
};

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    svtest::RegisterProbe();
    // The string is the key a description uses under "components"; the C++ type name plays no part
    // in the match.
    Components::Register<Boss>("Boss");
    // Boot picks its scene by name, so the scene is registered first. It builds nothing, which
    // leaves the tests with just the objects they instantiate.
    SceneManager::Register("Empty", [] {});
    Engine::Boot("Empty");
  }
  void TearDown() override { Engine::Reset(); }
};

// Both copies exist before either is checked. If "@Beam" were searched for across the whole scene,
// both bosses could end up with the same beam; comparing parents shows that each found its own.
TEST_F(DataTest, EachCopyOfATemplateWiresItsOwnTree) {
  // Beam starts inactive, so the reference has to reach an object that a search among active ones
  // would miss.
  json boss = {{"name", "Boss"},
               {"components", {{"Boss", {{"speed", 2.5}, {"beam", "@Beam"}, {"bar", "@Bar"}}}}},
               {"children", {{{"name", "Beam"}, {"active", false}}, svtest::ProbeDesc("Bar")}}};
  Templates::Add("Boss", boss);
  GameObject* a = Instantiate(Templates::Find("Boss"), {1, 2, 0});
  GameObject* b = Instantiate(Templates::Find("Boss"), {-1, 2, 0});
  auto* ba = a->GetComponent<Boss>();
  auto* bb = b->GetComponent<Boss>();
  EXPECT_FLOAT_EQ(ba->speed, 2.5f);
  ASSERT_TRUE(ba->beam.get());
  EXPECT_EQ(ba->beam.get()->parent(), a);
  EXPECT_EQ(bb->beam.get()->parent(), b);
  // "@Bar" names an object, but the field refers to a component: the reference leads to the Probe
  // on that object.
  ASSERT_TRUE(ba->bar);
  EXPECT_EQ(ba->bar->gameObject().parent(), a);
  EXPECT_EQ(a->position(), Vec3(1, 2, 0));
}

// Built with false as the last argument, the object exists but its behaviours have not been woken.
// SetActive(true) then runs Awake before OnEnable at once, with no Engine::Frame in between.
TEST_F(DataTest, InactiveCopiesAreCreatedAtTheirFirstActivation) {
  svtest::Events().clear();
  Templates::Add("P", svtest::ProbeDesc("p"));
  GameObject* p = Instantiate(Templates::Find("P"), {0, 0, 0}, false);
  EXPECT_TRUE(svtest::Events().empty());
  p->SetActive(true);
  EXPECT_EQ(svtest::Events(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

// The patch goes down into nested objects instead of replacing them whole at the top. Fast names
// no tag and gets Enemy from Base, while its speed 4 replaces the 1 inside the same Boss entry.
TEST_F(DataTest, DescriptionsBasedOnATemplatePatchIt) {
  Templates::Add("Base", json{{"name", "Base"}, {"tag", "Enemy"}, {"components", {{"Boss", {{"speed", 1}}}}}});
  Templates::Add("Fast", json{{"template", "Base"}, {"name", "Fast"}, {"components", {{"Boss", {{"speed", 4}}}}}});
  GameObject* f = Instantiate(Templates::Find("Fast"), {0, 0, 0});
  EXPECT_EQ(f->name, "Fast");
  EXPECT_TRUE(f->CompareTag("Enemy"));
  EXPECT_FLOAT_EQ(f->GetComponent<Boss>()->speed, 4);
}

// Building Carrier goes through Ship, and its children go through Ship again by way of Escort.
// That is a shared base and not a loop, so a check that took any second visit to Ship for a cycle
// would log a false complaint here.
TEST_F(DataTest, TemplatesSharingABaseMayHoldCopiesOfEachOther) {
  Templates::Add("Ship", json{{"name", "Ship"}, {"tag", "Enemy"}});
  Templates::Add("Escort", json{{"template", "Ship"}, {"name", "Escort"}});
  Templates::Add("Carrier", json{{"template", "Ship"},
                                 {"name", "Carrier"},
                                 {"children", {{{"template", "Escort"}}, {{"template", "Escort"}}}}});
  Log::ClearBuffer();
  GameObject* c = Instantiate(Templates::Find("Carrier"), {0, 0, 0});
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->children().size(), 2u);
  EXPECT_EQ(c->children()[1]->name, "Escort");
  EXPECT_TRUE(c->children()[1]->CompareTag("Enemy"));
  // The streamed message is evaluated only when the expectation fails, so indexing the buffer does
  // no harm when it is empty.
  EXPECT_TRUE(Log::Buffer().empty()) << Log::Buffer()[0];
}

// Copies after the first take the engine's parts as the first read them:
// every copy has the same parts, and a picture's name still finds its picture
// after the pictures were loaded again in another order.
TEST_F(DataTest, EveryCopyHasThePartsItsDescriptionGives) {
  auto picture = [](const char* name) {
    SpriteImage img;
    img.name = name;
    img.width = img.height = 1;
    img.rgba = {0xffffffffu};
    return img;
  };
  Sprites::Clear();
  Sprites::Add(picture("bang_0"));
  Sprites::Add(picture("bang_1"));
  // A sprite may be an object with details, as on Bang, or just a picture's name, as on Smoke. The
  // child also carries a component, so nested parts are checked to survive reuse as well.
  Templates::Add("Bang", json::parse(R"({"name": "Bang", "tag": "Enemy", "pos": [1, 2, 3], "angle": 30,
      "scale": [2, 3, 1], "body": {"mass": 2, "velocity": [0, -1]}, "collider": {"circle": 0.4, "offset": [0.1, 0]},
      "sprite": {"name": "bang_1", "layer": 6, "order": 2, "color": [1, 0.5, 0.5, 0.8]},
      "frames": {"names": ["bang_0", "bang_1"], "fps": 20, "loop": true},
      "children": [{"name": "Smoke", "active": false, "sprite": "bang_0", "components": {"Boss": {"speed": 3}}}]})"));
  // An ASSERT inside the lambda returns from the lambda alone. A failed copy therefore does not
  // stop the later ones from being checked, nor the pictures from being put back at the end.
  auto check = [](GameObject* o, const char* when) {
    ASSERT_NE(o, nullptr) << when;
    EXPECT_EQ(o->name, "Bang") << when;
    EXPECT_TRUE(o->CompareTag("Enemy")) << when;
    EXPECT_FLOAT_EQ(o->localAngle, 30) << when;
    EXPECT_EQ(o->localScale, Vec3(2, 3, 1)) << when;
    ASSERT_TRUE(o->body() && o->collider() && o->sprite() && o->spriteAnimation()) << when;
    EXPECT_FLOAT_EQ(o->body()->mass, 2) << when;
    EXPECT_EQ(o->body()->velocity, Vec2(0, -1)) << when;
    EXPECT_EQ(o->collider()->shape, Collider::Shape::Circle) << when;
    EXPECT_FLOAT_EQ(o->collider()->radius, 0.4f) << when;
    EXPECT_EQ(o->collider()->offset, Vec2(0.1f, 0)) << when;
    // The expected id is looked up at the time of the check, not remembered from the start, so the
    // same line holds after the pictures have changed ids.
    EXPECT_EQ(o->sprite()->sprite, Sprites::Find("bang_1")) << when;
    EXPECT_EQ(o->sprite()->layer, 6) << when;
    EXPECT_EQ(o->sprite()->order, 2) << when;
    EXPECT_FLOAT_EQ(o->sprite()->color.a, 0.8f) << when;
    EXPECT_EQ(o->spriteAnimation()->frames, (std::vector<SpriteId>{Sprites::Find("bang_0"), Sprites::Find("bang_1")}))
        << when;
    EXPECT_TRUE(o->spriteAnimation()->loop) << when;
    ASSERT_EQ(o->children().size(), 1u) << when;
    GameObject* smoke = o->children()[0].get();
    EXPECT_FALSE(smoke->activeSelf()) << when;
    EXPECT_EQ(smoke->sprite()->sprite, Sprites::Find("bang_0")) << when;
    // The exact count catches parts added twice when a copy is made from what was kept. Smoke's
    // own parts belong to the child and do not count here.
    EXPECT_EQ(o->components().size(), 4u) << when << ": body, collider, picture, frames";
  };
  // The first copy reads the description and the second uses what was kept from it; the third
  // shows that the second left that intact.
  for (const char* when : {"first copy", "second copy", "third copy"})
    check(Instantiate(Templates::Find("Bang"), {1, 2, 3}), when);
  // Ids follow the order of adding: bang_1 was 1 and is now 0. A copy that reused the old number
  // would show bang_0 instead.
  Sprites::Clear();  // loaded again, the other way round: other ids
  Sprites::Add(picture("bang_1"));
  Sprites::Add(picture("bang_0"));
  check(Instantiate(Templates::Find("Bang"), {1, 2, 3}), "copy after the pictures were loaded again");
  Sprites::Clear();  // the game's pictures back, as other tests in this process have them
  Sprites::LoadFolder(std::string(STARVEIL_SOURCE_RESOURCES) + "/sprites");
}

TEST_F(DataTest, UnknownNamesAreLoggedOnce) {
  // Both calls get the same answer, but the log holds a single line: a name already reported is
  // not reported again.
  EXPECT_EQ(Templates::Find("Nope"), kNoTemplate);
  EXPECT_EQ(Templates::Find("Nope"), kNoTemplate);
  EXPECT_EQ(Log::Count("Nope"), 1);
  // The result of a failed Find can be passed straight on; it yields null.
  EXPECT_EQ(Instantiate(kNoTemplate, {0, 0, 0}), nullptr);
  // An unknown component costs the object that component alone. The object is still built, and the
  // log names what was left out.
  Templates::Add("Odd", json{{"name", "Odd"}, {"components", {{"NoSuchBehaviour", json::object()}}}});
  EXPECT_NE(Instantiate(Templates::Find("Odd"), {0, 0, 0}), nullptr);
  EXPECT_TRUE(Log::Contains("NoSuchBehaviour"));
}

// Colours are written as rrggbb with optional alpha, and stored with red in the lowest byte and
// alpha in the highest: ff0000 becomes 0xff0000ff and ffffff80 becomes 0x80ffffff. Six digits mean
// opaque. Colours may come from the named palette, as k and w do, or from the picture itself, as r
// does.
TEST(SpriteFile, ReadsPalettesRowsAndColours) {
  auto r = ParseSpriteFile(
      "# ships\n"
      "palette p\nk 000000\nw ffffff80\nend\n"
      "sprite dot ppu=8 palette=p\nr ff0000\n.kw\nrkk\nend\n",
      "t.spr");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  ASSERT_EQ(r.images.size(), 1u);
  const SpriteImage& img = r.images[0];
  EXPECT_EQ(img.name, "dot");
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  EXPECT_FLOAT_EQ(img.ppu, 8);
  EXPECT_EQ(img.rgba[0], 0u) << "'.' is transparent";
  EXPECT_EQ(img.rgba[1], 0xff000000u);
  EXPECT_EQ(img.rgba[2], 0x80ffffffu);
  // Pixels are stored row by row from the top, so with a width of 3, index 3 is the first pixel of
  // the second row, "r".
  EXPECT_EQ(img.rgba[3], 0xff0000ffu);
}

TEST(SpriteFile, ReleasedPixelsLeaveNamesSizesAndScales) {
  // The pictures other tests of this run loaded stay as they were.
  std::vector<SpriteImage> kept;
  // These are full copies, taken in id order. Adding them back in that order at the end gives each
  // picture the id it had before.
  for (SpriteId id = 0; id < Sprites::count(); ++id) kept.push_back(*Sprites::Get(id));
  Sprites::Clear();
  auto r = ParseSpriteFile("sprite dot ppu=8\nr ff0000\nrrr\nrrr\nend\n", "t.spr");
  ASSERT_EQ(r.images.size(), 1u);
  SpriteId dot = Sprites::Add(r.images[0]);
  Sprites::ReleasePixels();
  // Added after the release, this picture keeps its pixels: being released is a property of each
  // picture, not a mode that the whole store enters.
  SpriteId later = Sprites::Add({"later", 1, 1, 16, {0xff0000ffu}});
  EXPECT_EQ(Sprites::Find("dot"), dot);
  EXPECT_TRUE(Sprites::PixelsReleased(dot));
  EXPECT_TRUE(Sprites::Get(dot)->rgba.empty());
  EXPECT_EQ(Sprites::Get(dot)->width, 3);
  // World size is pixels divided by ppu and needs no pixel data: 2 rows at 8 per unit give 0.25.
  EXPECT_FLOAT_EQ(Sprites::Get(dot)->worldSize().y, 2 / 8.f);
  EXPECT_FALSE(Sprites::PixelsReleased(later));
  EXPECT_FALSE(Sprites::PixelsReleased(kNoSprite));
  Sprites::Clear();
  for (SpriteImage& img : kept) Sprites::Add(std::move(img));
}

TEST(SpriteFile, BadLinesAreReportedWithFileAndLine) {
  // The second field is a fragment of the expected message. Among the ppu cases, nan and inf are
  // valid spellings of a float, 1e-40 is positive but below the smallest normal float, and 16px
  // starts with a good number; each has to be refused all the same.
  struct Case { const char* text; const char* what; } cases[] = {
      {"sprite a\n..\n...\nend\n", "different lengths"},
      {"sprite a\nzz\nend\n", "unknown colour"},
      {"sprite a palette=none\n..\nend\n", "unknown palette"},
      {"sprite a\n..\n", "not closed"},
      {"hello\n", "expected"},
      {"sprite a ppu=0\n..\nend\n", "bad ppu 0"},
      {"sprite a ppu=nan\n..\nend\n", "bad ppu nan"},
      {"sprite a ppu=inf\n..\nend\n", "bad ppu inf"},
      {"sprite a ppu=1e-40\n..\nend\n", "bad ppu 1e-40"},
      {"sprite a ppu=16px\n..\nend\n", "bad ppu 16px"},
  };
  for (auto& c : cases) {
    auto r = ParseSpriteFile(c.text, "bad.spr");
    ASSERT_FALSE(r.errors.empty()) << c.what;
    EXPECT_NE(r.errors[0].find("bad.spr:"), std::string::npos);
    EXPECT_NE(r.errors[0].find(c.what), std::string::npos) << r.errors[0];
    // A case that yields no picture passes this loop without a check.
    for (const SpriteImage& img : r.images) EXPECT_EQ(img.ppu, 16) << c.what << ": a bad ppu leaves the default";
  }
}

// A picture drawn in colours the file does not name is told once, not once a
// pixel, and a lost palette once a file: a damaged palette would otherwise
// bury the log in thousands of lines.
TEST(SpriteFile, APictureWithUnknownColoursIsToldOnce) {
  struct Case { const char* text; std::vector<std::string> errors; } cases[] = {
      {"sprite a\nzzyz\nzzzz\nend\n", {"bad.spr:1: picture \"a\" uses unknown colours 'z', 'y'"}},
      {"palette p\nw ffffff\nend\nsprite b palette=p\nwq\nqw\nend\n", {"bad.spr:4: picture \"b\" uses unknown colour 'q'"}},
      {"sprite c palette=none\nww\nww\nend\n", {"bad.spr:1: unknown palette none"}},
      {"sprite d palette=none\nww\nend\nsprite e palette=none\nww\nend\n", {"bad.spr:1: unknown palette none"}},
  };
  for (auto& c : cases) {
    auto r = ParseSpriteFile(c.text, "bad.spr");
    EXPECT_EQ(r.errors, c.errors) << c.text;
    EXPECT_FALSE(r.images.empty()) << c.text;
  }
}

// A picture full of colours nobody defined is one line in the log, not one a pixel.
TEST(SpriteFile, UnknownColoursAreToldOncePerPicture) {
  std::string rows;
  // Even rows are all 'q' and odd rows all 'z', so 60,000 pixels have unknown colours before the
  // last row brings in 'y'.
  for (int y = 0; y < 200; ++y) rows += std::string(300, y % 2 ? 'z' : 'q') + "\n";
  // The last row is 2 + 298 = 300 characters, as wide as the others, so no complaint about row
  // lengths joins the one expected.
  auto r = ParseSpriteFile("sprite big\nk 000000\n" + rows + "kk" + std::string(298, 'y') + "\nend\n", "many.spr");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "many.spr:1: picture \"big\" uses unknown colours 'q', 'z', 'y'");
  ASSERT_EQ(r.images.size(), 1u);
  // 201 rows of 300, less one row, is index 60,000: the first pixel of the last row, a 'k'.
  EXPECT_EQ(r.images[0].rgba[201 * 300 - 300], 0xff000000u) << "the known colour is drawn";
}

TEST(ResourcesTest, TextByNameAndPathsThatCouldEscapeAreRefused) {
  svtest::ResetEngine();
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("starveil_res_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "text");
  std::ofstream(dir / "text" / "stage 0.txt") << "1,L,2\n";
  // This file lies inside the root but outside "text", exactly where "../secret" would lead. The
  // refusal below is thus a real one and not just a file that was not found.
  std::ofstream(dir / "secret.txt") << "no";
  Resources::SetRoot(dir.string());
  // LoadText adds the "text" folder and the ".txt" ending to the name itself, and spaces in a name
  // are allowed.
  EXPECT_EQ(Resources::LoadText("stage 0").value_or(""), "1,L,2\n");
  EXPECT_FALSE(Resources::LoadText("stage 42"));
  for (const char* bad : {"../secret", "a/../../secret", "/etc/passwd"}) EXPECT_FALSE(Resources::LoadText(bad)) << bad;
  // ReadFile takes paths from the root. The last one would lead to a file that exists, yet it is
  // refused for its empty segment.
  for (const char* bad : {"../secret.txt", "text/../../x", "/etc/passwd", "text//stage 0.txt"})
    EXPECT_FALSE(Resources::ReadFile(bad)) << bad;
  fs::remove_all(dir);
}


TEST_F(DataTest, TemplatesThatBuildOnThemselvesAreLoggedNotFollowedForever) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, json>> templates;
    const char* build;
  } cases[] = {
      {"a template based on itself", {{"Loop", json{{"template", "Loop"}, {"name", "Loop"}}}}, "Loop"},
      {"two templates based on each other",
       {{"Ping", json{{"template", "Pong"}, {"name", "Ping"}}}, {"Pong", json{{"template", "Ping"}, {"name", "Pong"}}}},
       "Ping"},
  };
  for (auto& c : cases) {
    Log::ClearBuffer();
    // Ping is added while its base Pong is still unknown, so bases have to be found when a copy is
    // built, not when a template is added.
    for (auto& [name, desc] : c.templates) Templates::Add(name, desc);
    GameObject* o = Instantiate(Templates::Find(c.build), {0, 0, 0});
    ASSERT_NE(o, nullptr) << c.what;
    // Once the loop is cut, the description asked for still has the last word: building Ping gives
    // an object named Ping, not Pong.
    EXPECT_EQ(o->name, c.build) << c.what;
    EXPECT_TRUE(Log::Contains("based on itself")) << c.what;
    // Told by the first copy only.
    Log::ClearBuffer();
    ASSERT_NE(Instantiate(Templates::Find(c.build), {0, 0, 0}), nullptr) << c.what;
    EXPECT_FALSE(Log::Contains("based on itself")) << c.what;
  }
}

// A template based on another is made effective once for all its copies, yet
// a copy always follows both as they are when it is made.
TEST_F(DataTest, CopiesFollowTheirBaseAsItIsWhenTheyAreMade) {
  Templates::Add("Base", json{{"name", "Base"}, {"tag", "Enemy"}, {"components", {{"Boss", {{"speed", 1}}}}}});
  Templates::Add("Fast", json{{"template", "Base"}, {"name", "Fast"}, {"components", {{"Boss", {{"speed", 4}}}}}});
  GameObject* first = Instantiate(Templates::Find("Fast"), {0, 0, 0});
  GameObject* second = Instantiate(Templates::Find("Fast"), {0, 0, 0});
  EXPECT_TRUE(first->CompareTag("Enemy") && second->CompareTag("Enemy"));
  // Adding under a name already in use replaces the template. Fast itself is untouched here, so
  // whatever was worked out for it must be dropped because its base changed; the third copy has
  // the new tag and still Fast's own speed of 4.
  Templates::Add("Base", json{{"name", "Base"}, {"tag", "Item"}, {"components", {{"Boss", {{"speed", 1}}}}}});
  GameObject* third = Instantiate(Templates::Find("Fast"), {0, 0, 0});
  EXPECT_TRUE(third->CompareTag("Item"));
  EXPECT_FLOAT_EQ(third->GetComponent<Boss>()->speed, 4);
  // Now the derived template is replaced while its base stays, the other way for the kept result
  // to go stale.
  Templates::Add("Fast", json{{"template", "Base"}, {"name", "Faster"}, {"components", {{"Boss", {{"speed", 6}}}}}});
  GameObject* fourth = Instantiate(Templates::Find("Fast"), {0, 0, 0});
  EXPECT_EQ(fourth->name, "Faster");
  EXPECT_FLOAT_EQ(fourth->GetComponent<Boss>()->speed, 6);
  EXPECT_TRUE(first->CompareTag("Enemy")) << "copies made before keep what they were made of";
}

}  // namespace
