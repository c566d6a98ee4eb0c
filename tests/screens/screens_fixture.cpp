/*
 * Boots a scene over a store and, if asked for, an advert service that belong to the test, then
 * drives it in frames of a sixtieth of a second. Input is only queued by the platform calls, so
 * taps and the back key step frames for the game to react. The medium handed to the store and the
 * fixture share one record of writes, through which a test sees each save as it happens.
 */
#include "screens/screens_fixture.h"

#include "platform/ads.h"
#include "platform/data.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace svtest {

namespace {

constexpr float kDt = 1.0f / 60.0f;

class RecordingMedium : public sv::StoreMedium {
 public:
  RecordingMedium(sv::StoreData initial, std::shared_ptr<StoreWrites> writes)
      : initial_(std::move(initial)), writes_(std::move(writes)) {}
  // Loading gives the initial data even after saves, which go only to the record.
  sv::StoreData Load() override { return initial_; }
  bool Save(const sv::StoreData& d) override {
    writes_->saves.push_back(d);
    return true;
  }

 private:
  sv::StoreData initial_;
  std::shared_ptr<StoreWrites> writes_;
};

}  // namespace

int StoreWrites::LastInt(const std::string& key, int missing) const {
  if (!last()) return missing;
  auto it = last()->ints.find(key);
  return it == last()->ints.end() ? missing : it->second;
}

float StoreWrites::LastFloat(const std::string& key, float missing) const {
  if (!last()) return missing;
  auto it = last()->floats.find(key);
  return it == last()->floats.end() ? missing : it->second;
}

void ScreenTest::Boot(const std::string& scene, sv::StoreData saved, uint64_t seed) {
  harness_ = std::make_unique<Harness>(seed);
  writes_ = std::make_shared<StoreWrites>();
  // Must follow the harness, whose constructor installs a memory store of its own and would
  // replace this medium.
  sv::Store::SetMedium(std::make_unique<RecordingMedium>(std::move(saved), writes_));
  if (ads_) sv::Ads::SetProvider(std::make_unique<ScriptedAds>(ads_));
  harness_->Boot(scene);
  ASSERT_EQ(Scene(), scene);
  ASSERT_TRUE(GlobalData::instance.get());
}

std::shared_ptr<AdScript> ScreenTest::UseScriptedAds() {
  // Boot hands this script to a provider, so a call after Boot has no effect until the next one.
  ads_ = std::make_shared<AdScript>();
  return ads_;
}

void ScreenTest::TearDown() {
  harness_.reset();
  sv::Ads::SetProvider(nullptr);
}

void ScreenTest::Step(int frames) { harness_->Step(frames, kDt); }

void ScreenTest::RunSeconds(float s) { harness_->RunSeconds(s, kDt); }

void ScreenTest::Tap(const std::string& name) {
  sv::GameObject* o = sv::FindObject(name);
  ASSERT_TRUE(o) << name;
  ASSERT_TRUE(o->activeInHierarchy()) << name << " is not on screen";
  sv::UIRect* rect = o->GetComponent<sv::UIRect>();
  ASSERT_TRUE(rect) << name;
  sv::Vec2 at = sv::UI::CanvasToScreen(rect->center());
  sv::Input::PointerDown(at);
  Step();
  // Press and release fall in separate frames, so the game sees both.
  sv::Input::PointerUp(at);
  Step();
}

void ScreenTest::BackKey() {
  sv::Input::BackKey();
  Step();
}

bool ScreenTest::Shown(const std::string& name) {
  sv::GameObject* o = sv::FindObject(name);
  return o && o->activeInHierarchy();
}

const std::string& ScreenTest::Scene() { return sv::SceneManager::activeScene(); }

}  // namespace svtest
