/*
 * Loads and saves the game's progress as text under one key of a KeyValueStorage. Load parses the
 * text or, if it is damaged, has KeepAside copy it to another key first; writable_ carries the
 * outcome to Save, which refuses while damaged text without a copy is still in place. Failing
 * keeps the log to one line per run of failures.
 */
#include "backends/web/local_storage_store.h"

#include "platform/log.h"

namespace sv::web {

namespace {

constexpr int kMaxCopies = 100;

class LocalStorageStore : public StoreMedium {
 public:
  LocalStorageStore(std::unique_ptr<KeyValueStorage> s, std::string key)
      : storage_(std::move(s)), key_(std::move(key)) {}

  StoreData Load() override {
    // Each load judges afresh: an earlier damaged value no longer blocks saving, and a new failure
    // is logged again.
    writable_ = true;
    failing_ = false;
    if (!storage_->available()) {
      Failing("the browser keeps no storage for this page");
      return {};
    }
    std::optional<std::string> text = storage_->Get(key_);
    if (!text) return {};  // nothing saved yet: a first visit
    StoreData d;
    std::string damage;
    if (ParseStoreText(*text, d, &damage)) return d;
    std::string copy;
    if (!KeepAside(*text, copy)) {
      writable_ = false;  // what we could not keep is not ours to replace
      Log::Line("Saved data in the browser's storage (\"" + key_ + "\") cannot be used: it is damaged (" +
                damage + ") and no copy of it could be kept; playing on without saving, and it is left as it is");
      return {};
    }
    Log::Line("Saved data in the browser's storage (\"" + key_ + "\") is damaged (" + damage +
              ") and was read as empty; it is kept as \"" + copy + "\"");
    return {};
  }

  bool Save(const StoreData& d) override {
    // Returns without a log line, as Load has already told why.
    if (!writable_) return false;
    if (!storage_->available()) {
      Failing("the browser keeps no storage for this page");
      return false;
    }
    if (!storage_->Set(key_, StoreText(d))) {
      Failing("the browser refused to store it (private browsing, or no room left)");
      return false;
    }
    failing_ = false;  // should it fail again, say so again
    return true;
  }

 private:
  void Failing(const std::string& why) {
    if (failing_) return;
    failing_ = true;
    Log::Line("Progress cannot be saved in this browser: " + why + "; playing on, with progress kept in memory only");
  }

  // Tries KEY.bad, then KEY.bad.1 up to KEY.bad.99, and leaves the key it used in copy. False
  // means that all hundred hold other text or that the write was refused.
  bool KeepAside(const std::string& text, std::string& copy) {
    for (int i = 0; i < kMaxCopies; ++i) {
      copy = key_ + ".bad";
      if (i) copy.append(".").append(std::to_string(i));
      std::optional<std::string> there = storage_->Get(copy);
      if (there && *there == text) return true;  // kept before
      if (there) continue;
      // The first free key decides: a refused write ends the search rather than trying the next.
      return storage_->Set(copy, text);
    }
    return false;
  }

  std::unique_ptr<KeyValueStorage> storage_;
  std::string key_;
  bool writable_ = true;
  bool failing_ = false;
};

}  // namespace

std::unique_ptr<StoreMedium> MakeLocalStorageStore(std::unique_ptr<KeyValueStorage> storage, std::string key) {
  return std::make_unique<LocalStorageStore>(std::move(storage), std::move(key));
}

}  // namespace sv::web
