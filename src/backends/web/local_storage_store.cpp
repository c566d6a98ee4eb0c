#include "backends/web/local_storage_store.h"

#include "platform/log.h"

namespace sv::web {

namespace {

class LocalStorageStore : public StoreMedium {
 public:
  LocalStorageStore(std::unique_ptr<KeyValueStorage> s, std::string key)
      : storage_(std::move(s)), key_(std::move(key)) {}

  StoreData Load() override {
    if (!storage_->available()) {
      Refused("the browser keeps no storage for this page");
      return {};
    }
    std::optional<std::string> text = storage_->Get(key_);
    if (!text) return {};  // nothing saved yet: a first visit
    StoreData d;
    if (StoreFromJson(*text, d)) return d;
    // Keep the damaged text aside instead of overwriting it on the next flush.
    const std::string aside = key_ + kDamagedSuffix;
    const bool kept = storage_->Set(aside, *text);
    if (kept) storage_->Remove(key_);
    Log::Line("Saved data in the browser's storage (\"" + key_ + "\") is damaged and was read as empty; " +
              (kept ? "it is kept as \"" + aside + "\"" : "it could not be kept aside"));
    return {};
  }

  bool Save(const StoreData& d) override {
    if (!storage_->available()) {
      Refused("the browser keeps no storage for this page");
      return false;
    }
    if (!storage_->Set(key_, StoreToJson(d))) {
      Refused("the browser refused to store it (private browsing or no room left)");
      return false;
    }
    refused_ = false;  // should it fail again, say so again
    return true;
  }

 private:
  void Refused(const std::string& why) {
    if (refused_) return;
    refused_ = true;
    Log::Line("Progress cannot be saved: " + why + "; the game plays on without saving");
  }

  std::unique_ptr<KeyValueStorage> storage_;
  std::string key_;
  bool refused_ = false;
};

}  // namespace

std::unique_ptr<StoreMedium> MakeLocalStorageStore(std::unique_ptr<KeyValueStorage> storage, std::string key) {
  return std::make_unique<LocalStorageStore>(std::move(storage), std::move(key));
}

}  // namespace sv::web
