// A resources folder the game cannot start from is named in one message
// before anything opens; the game's own folder passes.
#include <filesystem>
#include <fstream>

#include "game/game_fixture.h"
#include "scenes/resource_check.h"

namespace svtest {
namespace {

namespace fs = std::filesystem;

// An empty string is the answer for a folder with nothing missing.
TEST(ResourceCheck, TheGamesOwnFolderWillDo) { EXPECT_EQ(MissingResources(STARVEIL_SOURCE_RESOURCES), ""); }

TEST(ResourceCheck, NamesWhatIsMissing) {
  // One way to damage a resources folder, and what the message must then say. The three kinds of
  // damage are applied in a fixed order: `written` while the copy is made, then `removed`, then
  // `emptied`.
  struct Case {
    const char* what;
    std::vector<const char*> removed;           // paths inside the copy
    std::map<std::string, std::string> written;  // replaced files
    std::vector<const char*> named;              // parts of the message
    const char* emptied = nullptr;               // a folder whose every .json becomes {}
  };
  for (const Case& c : {
           Case{"no scene", {"scenes/game.json"}, {}, {"lacks the play scene scenes/game.json"}},
           Case{"scene not JSON", {}, {{"scenes/game.json", "{\"objects\": ["}},
                {"a readable play scene (scenes/game.json is not a scene: not valid JSON at line 1, column 14)"}},
           Case{"title scene broken on its second line", {}, {{"scenes/title.json", "{\"objects\":\n  [}"}},
                {"a readable title scene (scenes/title.json is not a scene: not valid JSON at line 2, column 4)"}},
           Case{"scene without objects", {}, {{"scenes/game.json", "{\"physics\": []}"}}, {"is not a scene: it has no list of objects"}},
           Case{"no templates folder", {"templates"}, {}, {"lacks the object templates templates/*.json"}},
           Case{"empty templates", {}, {}, {"the object templates"}, "templates"},
           Case{"no pictures", {"sprites"}, {}, {"lacks the pictures sprites/*.spr"}},
           Case{"no title scene", {"scenes/title.json"}, {}, {"lacks the title scene scenes/title.json"}},
           Case{"end scene not a scene", {}, {{"scenes/end.json", "[]"}},
                {"lacks a readable end scene (scenes/end.json is not a scene: it has no list of objects)"}},
           Case{"all three", {"scenes", "templates", "sprites"}, {},
                {"lacks the play scene scenes/game.json, the object templates templates/*.json, the pictures"}},
       }) {
    // Each case gets a new copy, so the damage of one never adds to the next.
    ResourceCopy copy(c.written);
    // remove_all takes single files and whole folders alike, and does not complain about a path
    // that is absent.
    for (const char* r : c.removed) fs::remove_all(fs::path(copy.root()) / r);
    // The files stay in place and remain valid JSON, so counting them or parsing them is not
    // enough to notice that no template is left.
    if (c.emptied)
      for (const auto& e : fs::directory_iterator(fs::path(copy.root()) / c.emptied))
        if (e.path().extension() == ".json") std::ofstream(e.path(), std::ios::trunc) << "{}";
    std::string message = MissingResources(copy.root());
    // The message must open with the folder's path in quotes. The parts in `named` may stand
    // anywhere after that, since one message lists everything that is missing.
    EXPECT_EQ(message.rfind("the resources folder \"" + copy.root() + "\" ", 0), 0u) << c.what << ": " << message;
    for (const char* n : c.named) EXPECT_NE(message.find(n), std::string::npos) << c.what << ": " << message;
  }
}

TEST(ResourceCheck, NamesAFolderThatIsNotThere) {
  ResourceCopy copy({});
  // This path exists but is a regular file, which has a message of its own, compared whole. For
  // the absent folder just the beginning is compared, so more text may follow.
  std::string file = copy.root() + "/scenes/game.json";
  EXPECT_EQ(MissingResources(file), "the resources folder \"" + file + "\" is a file, not a folder");
  std::string gone = copy.root() + "/nothing";
  EXPECT_EQ(MissingResources(gone).rfind("the resources folder \"" + gone + "\" does not exist", 0), 0u);
}

}  // namespace
}  // namespace svtest
