// A damaged data file is named in its log line with the place where its text
// stops being JSON, so that whoever edited it knows where to look.
#include <gtest/gtest.h>

#include <string>

#include "platform/data.h"
#include "platform/json_place.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_files.h"
#include "platform/world.h"
#include "support/harness.h"

using namespace sv;

namespace {

TEST(JsonPlace, NamesTheLineAndColumnWhereTheTextStopsBeingJson) {
  struct Case {
    const char* what;
    std::string text;
    bool comments;
    const char* place;
  } cases[] = {
      {"valid", "{\"a\": [1, 2]}", false, ""},
      {"valid with a comment", "// hi\n{\"a\": 1}", true, ""},
      {"a comma where a key goes", "{,\"a\": 1}", false, "line 1, column 2"},
      {"a missing comma two lines down", "{\n  \"a\": 1\n  \"b\": 2\n}", false, "line 3, column 5"},
      {"cut short after a new line", "{\"a\": [\n", false, "line 2, column 1"},
      {"a comment where none is allowed", "// hi\n{}", false, "line 1, column 1"},
      {"empty", "", false, "line 1, column 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonSyntaxPlace(c.text, c.comments), c.place) << c.what;
}

TEST(JsonPlace, ABrokenTemplateFileIsNamedWithThePlace) {
  svtest::ResetEngine();
  svtest::SceneFiles files;
  files.Write("templates/broken.json", "{\n  \"Thing\": {\"name\": \"Thing\",}\n}");
  Log::ClearBuffer();
  EXPECT_EQ(Templates::LoadFolder(files.templates()), 0);
  EXPECT_EQ(Log::Count("broken.json: not valid JSON at line 2, column 29; the file is not read"), 1);
  Engine::Reset();
}

}  // namespace
