// The key-value store of saved progress and settings. A missing key reads 0.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sv {

struct StoreData {
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, float, std::less<>> floats;
  // The format version of the file these came from; a later one is kept.
  int version = 1;
  // What a later version of the game added to the file (sections of its own),
  // as the text of a JSON object, written back unchanged. Empty when none.
  std::string later;
};

// Where the values live between runs.
class StoreMedium {
 public:
  virtual ~StoreMedium() = default;
  virtual StoreData Load() = 0;
  virtual bool Save(const StoreData& d) = 0;
};

namespace Store {
void SetMedium(std::unique_ptr<StoreMedium> m);  // loads at once
int GetInt(std::string_view key);
float GetFloat(std::string_view key);
void SetInt(std::string_view key, int v);
void SetFloat(std::string_view key, float v);  // an endless or NaN value is refused (logged)
bool HasKey(std::string_view key);
void Flush();
void DeleteAll();  // every int and float; a later version's sections stay
const StoreData& data();
}  // namespace Store

// The text of the store's file (its format is described in store.cpp).
// ParseStoreText fills d and returns true, or returns false and says what is
// wrong in why; StoreText is what a flush writes.
bool ParseStoreText(std::string_view text, StoreData& d, std::string* why = nullptr);
std::string StoreText(const StoreData& d);
// The same on one line, with no line break at the end (a replay's header).
std::string StoreTextOneLine(const StoreData& d);

// Memory only (tests, headless without --store).
std::unique_ptr<StoreMedium> MakeMemoryStore(StoreData initial = {});
// The store's file on disk (store_file.cpp says how it is handled): read only
// when it is a regular file of sane size, followed through links, a damaged
// one kept aside, written atomically; what cannot be read is never written over.
std::unique_ptr<StoreMedium> MakeFileStore(std::string path);
// $XDG_DATA_HOME/starveil/save.json or ~/.local/share/starveil/save.json.
std::string DefaultStorePath();

}  // namespace sv
