// Saved data in the browser's local storage.
#include <gtest/gtest.h>

#include <map>

#include "backends/web/local_storage_store.h"
#include "platform/log.h"
#include "platform/store.h"
#include "support/harness.h"

using namespace sv;
using namespace sv::web;

namespace {

// Local storage as a browser may give it: working, switched off, or full.
struct FakeStorage {
  std::map<std::string, std::string> items;
  bool available = true;
  bool full = false;  // every write is refused
};

// Gives the store access to a FakeStorage it does not own. The store may drop this object on a new
// visit while the items stay, as they do in a browser when a page reloads.
class Storage : public KeyValueStorage {
 public:
  explicit Storage(FakeStorage& f) : f_(f) {}
  bool available() override { return f_.available; }
  std::optional<std::string> Get(const std::string& key) override {
    if (!f_.available || !f_.items.count(key)) return std::nullopt;
    return f_.items[key];
  }
  bool Set(const std::string& key, const std::string& value) override {
    // A refused write leaves the old value in place and tells the caller by returning false.
    if (!f_.available || f_.full) return false;
    f_.items[key] = value;
    return true;
  }
  void Remove(const std::string& key) override { f_.items.erase(key); }

 private:
  FakeStorage& f_;
};

class LocalStorageStoreTest : public ::testing::Test {
 protected:
  FakeStorage browser;
  void SetUp() override {
    svtest::ResetEngine();
    Log::ClearBuffer();
  }
  // The current medium refers to browser, a member of this fixture, so it is replaced before the
  // fixture is destroyed.
  void TearDown() override { Store::SetMedium(MakeMemoryStore()); }
  // The page loads (again): a new medium over the same storage.
  void Visit() { Store::SetMedium(MakeLocalStorageStore(std::make_unique<Storage>(browser))); }
};

TEST_F(LocalStorageStoreTest, ValuesSurviveAReloadAsTheDesktopFileText) {
  Visit();
  EXPECT_FALSE(Store::HasKey("Stage")) << "a first visit";
  EXPECT_TRUE(Log::Buffer().empty());
  Store::SetInt("Stage", 4);
  Store::SetFloat("Score", 1250.5f);
  Store::Flush();
  ASSERT_EQ(browser.items.count(kSaveKey), 1u);
  StoreData parsed;
  EXPECT_TRUE(ParseStoreText(browser.items[kSaveKey], parsed)) << "the same text as the desktop's file";
  // Compared with the store's own text, so the saved form cannot drift from what the desktop
  // writes.
  EXPECT_EQ(browser.items[kSaveKey], StoreText(Store::data()));
  Visit();
  EXPECT_EQ(Store::GetInt("Stage"), 4);
  EXPECT_FLOAT_EQ(Store::GetFloat("Score"), 1250.5f);
  EXPECT_EQ(browser.items.size(), 1u) << "one key holds everything";
}

TEST_F(LocalStorageStoreTest, ADamagedValueReadsEmptyIsLoggedOnceAndKeptAside) {
  // This is well-formed JSON with text where a whole number belongs, so a check of the syntax
  // alone would let it through.
  const std::string damaged = "{\"int\": {\"Stage\": \"three\"}}";
  browser.items[kSaveKey] = damaged;
  Visit();
  EXPECT_FALSE(Store::HasKey("Stage"));
  EXPECT_EQ(Log::Count("damaged"), 1);
  EXPECT_EQ(Log::Count("starveil.save.bad"), 1) << "the line says where it went";
  EXPECT_EQ(browser.items["starveil.save.bad"], damaged);
  // The game goes on and saves; the damaged text stays aside.
  Store::SetInt("Stage", 2);
  Store::Flush();
  Visit();
  EXPECT_EQ(Store::GetInt("Stage"), 2);
  EXPECT_EQ(browser.items["starveil.save.bad"], damaged);

  // Damage of another kind later never overwrites the first copy.
  browser.items[kSaveKey] = "not json";
  Visit();
  EXPECT_EQ(browser.items["starveil.save.bad"], damaged);
  // The first name is taken by different text, so the second copy gets a number. On the next visit
  // the same text is found under .1 and no .2 is made.
  EXPECT_EQ(browser.items["starveil.save.bad.1"], "not json");
  // The same damage again is not copied twice.
  browser.items[kSaveKey] = "not json";
  Visit();
  EXPECT_EQ(browser.items.count("starveil.save.bad.2"), 0u);
}

TEST_F(LocalStorageStoreTest, DamageThatCannotBeKeptAsideIsNeverWrittenOver) {
  browser.items[kSaveKey] = "[1, 2";
  // With every write refused, the copy to the side fails during the visit.
  browser.full = true;
  Visit();
  EXPECT_EQ(Log::Count("cannot be used"), 1);
  browser.full = false;
  Store::SetInt("Stage", 5);
  // There is room again, but the choice not to write was made when the page loaded and holds for
  // the whole visit.
  Store::Flush();
  EXPECT_EQ(browser.items[kSaveKey], "[1, 2") << "what could not be kept is not ours to replace";
  EXPECT_EQ(Store::GetInt("Stage"), 5) << "the game plays on from memory";
}

TEST_F(LocalStorageStoreTest, StorageTheBrowserRefusesCostsOneLineAndTheGamePlaysOn) {
  struct Case {
    const char* name;
    bool available, full;
  } cases[] = {{"storage switched off (private mode)", false, false}, {"quota full", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty storage and an empty log, so the counts below belong to it
    // alone.
    browser = FakeStorage{};
    browser.available = c.available;
    browser.full = c.full;
    Log::ClearBuffer();
    Visit();
    // Three failed saves must give one line between them, or a game that saves often would flood
    // the log.
    for (int i = 0; i < 3; ++i) {
      Store::SetInt("Stage", i);
      Store::Flush();
    }
    EXPECT_EQ(Log::Count("Progress cannot be saved"), 1);
    EXPECT_EQ(Log::Buffer().size(), 1u);
    EXPECT_EQ(Store::GetInt("Stage"), 2);
    // Room again: saving works and a later failure is reported anew.
    browser.available = true;
    browser.full = false;
    // Nothing was set since the refused saves, yet this writes: the values stayed in memory. The
    // success also re-arms the report, so the next failure is logged as a second line.
    Store::Flush();
    EXPECT_EQ(browser.items.count(kSaveKey), 1u);
    browser.full = true;
    Store::Flush();
    EXPECT_EQ(Log::Count("Progress cannot be saved"), 2);
  }
}

}  // namespace
