// The saved data in the browser's local storage: the desktop's JSON text
// under one key, written whenever the desktop would write its file. A damaged
// value reads as empty, is logged once and kept aside under a second key (as
// the desktop keeps NAME.bad). Storage the browser refuses (private mode, a
// full quota, storage switched off) costs one log line; the game plays on.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/store.h"

namespace sv::web {

// Local storage as the store sees it. Any call may fail.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  // False when the page may not use storage at all.
  virtual bool available() = 0;
  virtual std::optional<std::string> Get(const std::string& key) = 0;  // nothing: no such key, or refused
  virtual bool Set(const std::string& key, const std::string& value) = 0;  // false: refused (quota...)
  virtual void Remove(const std::string& key) = 0;
};

inline constexpr const char* kSaveKey = "starveil.save";
inline constexpr const char* kDamagedSuffix = ".bad";

std::unique_ptr<StoreMedium> MakeLocalStorageStore(std::unique_ptr<KeyValueStorage> storage,
                                                   std::string key = kSaveKey);

}  // namespace sv::web
