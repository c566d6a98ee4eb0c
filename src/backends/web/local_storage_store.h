// The saved data in the browser's local storage: the desktop's file text
// under one key, written whenever the desktop would write its file.
//
// - A damaged value (see store.cpp) is copied to the first free key of
//   KEY.bad, KEY.bad.1, ... (an existing copy of the same text is reused),
//   logged once and read as empty; the next save replaces it. When no copy
//   can be made it is left as it is and never written over.
// - Storage the browser refuses (private browsing, storage switched off, a
//   full quota) costs one log line until a save succeeds again; the game
//   plays on with its progress in memory.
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

std::unique_ptr<StoreMedium> MakeLocalStorageStore(std::unique_ptr<KeyValueStorage> storage,
                                                   std::string key = kSaveKey);

}  // namespace sv::web
