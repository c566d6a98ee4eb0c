// A booted scene of the game (title, play or end) driven as a player would:
// taps on the controls the scene data lays out, the back key, and a store
// that keeps every copy written to it, so a test sees what reached storage.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/global_data.h"
#include "director/game_manager.h"
#include "platform/store.h"
#include "support/harness.h"
#include "support/scripted_ads.h"

namespace svtest {

// What the store wrote to its medium, flush by flush.
struct StoreWrites {
  std::vector<sv::StoreData> saves;
  const sv::StoreData* last() const { return saves.empty() ? nullptr : &saves.back(); }
  // The stored integer under `key` in the last write, or `missing`.
  int LastInt(const std::string& key, int missing = -1) const;
  float LastFloat(const std::string& key, float missing = -1) const;
};

class ScreenTest : public ::testing::Test {
 protected:
  // Boots `scene` with the given saved data, as the program does.
  void Boot(const std::string& scene, sv::StoreData saved = {}, uint64_t seed = 7);
  // Before Boot: the advertising service is one the test drives by hand.
  std::shared_ptr<AdScript> UseScriptedAds();
  void TearDown() override;

  void Step(int frames = 1);
  void RunSeconds(float s);
  // A tap (press and release) on the middle of the named control.
  void Tap(const std::string& name);
  // The back key, and the frame that reads it.
  void BackKey();
  static bool Shown(const std::string& name);  // the named object is active in the hierarchy
  static const std::string& Scene();
  // The setting stored under `key` in the last write, -1 when never written.
  int StoredSetting(const std::string& key) const { return writes_->LastInt(key); }
  const StoreWrites& writes() const { return *writes_; }

  GameManager* gm() const { return GameManager::instance.get(); }
  GlobalData& global() const { return *GlobalData::instance.get(); }

 private:
  std::unique_ptr<Harness> harness_;
  std::shared_ptr<StoreWrites> writes_;
  std::shared_ptr<AdScript> ads_;
};

}  // namespace svtest
