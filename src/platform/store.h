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
void SetFloat(std::string_view key, float v);
bool HasKey(std::string_view key);
void Flush();
void DeleteAll();
const StoreData& data();
}  // namespace Store

// The saved data as text, as the file (and the browser's storage) keeps it:
// {"int": {"Stage": 3, ...}, "float": {"Score": 120.0, ...}}.
std::string StoreToJson(const StoreData& d);
// False, leaving `out` as it was, for text the store could not have written.
bool StoreFromJson(std::string_view text, StoreData& out);

// Memory only (tests, headless without --store).
std::unique_ptr<StoreMedium> MakeMemoryStore(StoreData initial = {});
// One JSON file {"int": {...}, "float": {...}}, written atomically. A damaged
// file reads as empty, is logged and kept aside as NAME.bad.
std::unique_ptr<StoreMedium> MakeFileStore(std::string path);
// $XDG_DATA_HOME/starveil/save.json or ~/.local/share/starveil/save.json.
std::string DefaultStorePath();

}  // namespace sv
