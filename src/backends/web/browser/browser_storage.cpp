// Local storage through the page. Every call is guarded: a browser in private
// mode or with storage switched off throws on the first touch of it, and a
// full quota throws on writing.
#include <emscripten.h>

#include <cstdlib>

#include "backends/web/local_storage_store.h"
#include "backends/web/web.h"
#include "platform/log.h"

namespace sv {

namespace {

EM_JS(int, sv_storage_available, (), {
  try {
    return window.localStorage ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// A copy the caller frees, or null for no such key (or no storage).
EM_JS(char*, sv_storage_get, (const char* key), {
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, sv_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, sv_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});

// Asks once, ever, that the browser keep our storage when space runs low.
EM_JS(void, sv_storage_ask_persist, (), {
  try {
    var asked = "starveil.persist-asked";
    if (!navigator.storage || !navigator.storage.persist || window.localStorage.getItem(asked)) return;
    window.localStorage.setItem(asked, "1");
    navigator.storage.persisted().then(function(already) {
      return already || navigator.storage.persist();
    }).then(function(kept) {
      console.log(kept ? "Saved data: the browser keeps it until you clear it"
                       : "Saved data: the browser may clear it when space runs low");
    }).catch(function() {});
  } catch (e) {
  }
});

class LocalStorage : public web::KeyValueStorage {
 public:
  bool available() override { return sv_storage_available() != 0; }
  std::optional<std::string> Get(const std::string& key) override {
    char* v = sv_storage_get(key.c_str());
    if (!v) return std::nullopt;
    std::string s(v);
    std::free(v);
    return s;
  }
  bool Set(const std::string& key, const std::string& value) override {
    return sv_storage_set(key.c_str(), value.c_str()) != 0;
  }
  void Remove(const std::string& key) override { sv_storage_remove(key.c_str()); }
};

}  // namespace

std::unique_ptr<StoreMedium> MakeBrowserStore() {
  auto storage = std::make_unique<LocalStorage>();
  if (storage->available()) sv_storage_ask_persist();
  return web::MakeLocalStorageStore(std::move(storage));
}

}  // namespace sv
