// Scene and template trees nested deeper than any game needs are refused with
// a log line instead of running the program out of stack or memory.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "platform/scene_files.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

// The files_ member is built before SetUp and destroyed after TearDown, so the folder exists for
// as long as the world does. Its constructor sets the resources root before ResetEngine runs, and
// the tests rely on that root still standing afterwards.
class SceneNestingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    // A reset drops registered scenes, so this one has to be registered again for every test.
    SceneManager::Register("Empty", [] {});
    Engine::Boot("Empty");
  }
  void TearDown() override { Engine::Reset(); }
  svtest::SceneFiles files_;
};

// Levels of objects from `o` down its first children.
int Depth(const GameObject* o) {
  // The object itself counts as level 1 and a null pointer gives 0. Only first children are
  // followed, which is enough for the single chains built here.
  int n = 0;
  for (; o; o = o->children().empty() ? nullptr : o->children()[0].get()) ++n;
  return n;
}

// Counts the object and everything below it, skipping references that no longer lead to an object.
// The pointer passed in must not be null.
size_t TreeSize(const GameObject* o) {
  size_t n = 1;
  for (ObjRef c : o->children())
    if (c.get()) n += TreeSize(c.get());
  return n;
}

// {"name": "Root", "children": [{"name": "L", "children": [...]}]}, `levels` objects deep.
std::string ChildrenText(int levels) {
  // With 2 levels the text is {"name": "Root", "children": [{"name": "L", "children": []}]}: the
  // innermost object has an empty list, and each opening is closed by one "]}".
  std::string s;
  for (int i = 0; i < levels; ++i) s += i == 0 ? R"({"name": "Root", "children": [)" : R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

TEST_F(SceneNestingTest, ObjectsNestedTooDeepAreLeftOutBelowTheLimit) {
  struct Case {
    const char* what;
    std::function<GameObject*()> build;
  } cases[] = {
      {"30,000 levels built from code",
       [] {
         json desc = {{"name", "L"}};
         // The tree is wrapped from the inside out, giving 30,001 objects in all. Moving the
         // description into its new parent avoids copying the whole nest on each round.
         for (int i = 0; i < 30000; ++i) desc = json{{"name", "L"}, {"children", json::array({std::move(desc)})}};
         Loader l;
         GameObject* o = l.Build(desc, nullptr);
         l.Resolve();
         return o;
       }},
      {"100 levels in a scene file",
       [this] {
         // A nest of 100 is shallow enough for the file to be read, so the limit met here is the
         // one on objects, and building still succeeds.
         files_.Write("scenes/deep.json", "{\"objects\": [" + ChildrenText(100) + "]}");
         EXPECT_TRUE(BuildSceneFromFile("scenes/deep.json"));
         return FindObject("Root");
       }},
      {"100 levels in a template",
       [this] {
         files_.Write("templates/deep.json", "{\"Deep\": " + ChildrenText(100) + "}");
         Templates::LoadFolder(files_.templates());
         return Instantiate(Templates::Find("Deep"), {0, 0, 0});
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ClearBuffer();
    GameObject* root = c.build();
    ASSERT_NE(root, nullptr);
    // The root is level 1, so 64 levels stay and the lower 36 of a 100-level file are left out.
    EXPECT_EQ(Depth(root), 64);
    // One cut gives one line, however many levels lie below it.
    EXPECT_EQ(Log::Count("nested deeper than 64"), 1);
    Destroy(root);
    // A frame of no length follows the destruction, so the next case starts without this tree.
    Engine::Frame(0);
  }
}

TEST_F(SceneNestingTest, FilesNestedTooDeepAreRefusedWhole) {
  // The brackets balance, so depth is the only thing wrong with the text. They sit inside a value
  // rather than in "children", so the limit on nested objects is not what stops them.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  files_.Write("scenes/deep.json", R"({"objects": [{"name": "Thing", "components": {"X": {"v": )" + deep + "}}}]}");
  files_.Write("templates/deep.json", R"({"Deep": {"name": "Deep", "pos": )" + deep + "}}");
  Log::ClearBuffer();
  EXPECT_FALSE(BuildSceneFromFile("scenes/deep.json"));
  EXPECT_EQ(Log::Count("scenes/deep.json"), 1);
  // "Thing" itself lies near the top of the file, yet it is not built: the file is refused before
  // any object is made.
  EXPECT_EQ(FindObject("Thing"), nullptr);
  EXPECT_EQ(Templates::LoadFolder(files_.templates()), 0);
  EXPECT_EQ(Log::Count("templates/deep.json"), 1);
  // The log is not cleared between the two files, so 2 means one line for each.
  EXPECT_EQ(Log::Count("nested deeper than"), 2);
}

TEST_F(SceneNestingTest, TemplatesThatNeverEndAreCut) {
  // Each case names its templates with a letter of its own: the table of
  // templates is shared by every test of the run.
  struct Case {
    const char* what;
    std::function<std::string()> file;  // the template file; "<letter>0" is copied
    const char* first;
    const char* told;
    size_t most;  // objects the copy may have at most
  } cases[] = {
      {"30,000 templates each based on the next",
       [] {
         std::string s = "{";
         // Each template names the next as its base, so A0 leads to A1 and on to A30000. No
         // children are added along the way, so the copy is a single object at most.
         for (int i = 0; i < 30000; ++i)
           s += "\"A" + std::to_string(i) + "\": {\"name\": \"A\", \"template\": \"A" + std::to_string(i + 1) + "\"},";
         return s + "\"A30000\": {\"name\": \"End\"}}";
       },
       "A0", "based on templates more than 64 deep", 1},
      {"a template holding a copy of itself",
       [] { return std::string(R"({"B0": {"name": "B", "children": [{"name": "Kid", "template": "B0"}]}})"); },
       "B0", "holds a copy of itself", 2},
      {"copies doubling at each of 20 levels",
       [] {
         // Each level holds two copies of the next, so the full tree would have 2^21 - 1 =
         // 2,097,151 objects, 2^20 of them leaves. At only about 20 levels deep it stays under the
         // depth limit of 64, leaving the object count to stop it.
         std::string s = "{";
         for (int i = 0; i < 20; ++i) {
           std::string next = "{\"template\": \"C" + std::to_string(i + 1) + "\"}";
           s += "\"C" + std::to_string(i) + "\": {\"name\": \"C\", \"children\": [" + next + ", " + next + "]},";
         }
         return s + "\"C20\": {\"name\": \"Leaf\"}}";
       },
       "C0", "more than 10000 objects", 10000},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case overwrites the same file, so the folder holds only the current case's templates
    // when it is loaded.
    files_.Write("templates/t.json", c.file());
    ASSERT_GT(Templates::LoadFolder(files_.templates()), 0);
    // Clearing after the load leaves only what the copying itself logs.
    Log::ClearBuffer();
    GameObject* root = Instantiate(Templates::Find(c.first), {0, 0, 0});
    ASSERT_NE(root, nullptr);
    // This is an upper bound, not an exact size. For the template holding itself it is 2: the
    // object and, at most, its "Kid".
    EXPECT_LE(TreeSize(root), c.most);
    EXPECT_EQ(Log::Count(c.told), 1);
    Destroy(root);
    Engine::Frame(0);
  }
}

}  // namespace
