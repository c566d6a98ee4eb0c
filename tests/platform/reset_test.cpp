// Engine::Reset: a fresh world and every engine service back to its start,
// with the data loaded once a run kept.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;

namespace {

// A medium that counts what is written to it.
class CountingStore : public StoreMedium {
 public:
  // The counter belongs to the test and is held by reference, so it can still be read after the
  // medium itself has been destroyed.
  explicit CountingStore(int& saves) : saves_(saves) {}
  StoreData Load() override { return {}; }
  // The comma operator counts the call first and then reports success, so whoever saves sees a
  // write that worked.
  bool Save(const StoreData&) override { return ++saves_, true; }

 private:
  int& saves_;
};

// Serves nothing; says when it is let go.
class MarkedProvider : public Ads::Provider {
 public:
  // The flag is raised here and lowered in the destructor, so it follows the provider's lifetime
  // exactly. It must outlive the provider.
  explicit MarkedProvider(bool& alive) : alive_(alive) { alive_ = true; }
  ~MarkedProvider() override { alive_ = false; }
  // The callback is posted rather than called, which leaves an event pending for the reset to
  // drop.
  void Initialize(std::function<void()> done) override { Ads::Post(std::move(done)); }
  void LoadRewarded(std::shared_ptr<Ads::RewardedAd>, const Ads::Request&) override {}
  void ShowRewarded(std::shared_ptr<Ads::RewardedAd>) override {}
  void LoadInterstitial(std::shared_ptr<Ads::InterstitialAd>, const Ads::Request&) override {}
  void ShowInterstitial(std::shared_ptr<Ads::InterstitialAd>) override {}

 private:
  bool& alive_;
};

class SilentDevice : public AudioDevice {
 public:
  void Play(int, ClipId, bool, float) override {}
  void PlayOneShot(int, ClipId, float) override {}
  void Stop(int) override {}
  bool IsPlaying(int) const override { return false; }
};

// Drawing moves the generator on by eight numbers, so two calls give equal lists only when both
// begin from the same generator state.
std::vector<uint32_t> Draws() {
  std::vector<uint32_t> d;
  for (int i = 0; i < 8; ++i) d.push_back(Random::Next());
  return d;
}

TEST(EngineReset, PutsEveryServiceBackToItsStartAndKeepsTheRunsData) {
  svtest::ResetEngine();
  svtest::RegisterProbe();
  Templates::Add("ResetProbe", svtest::ProbeDesc("r"));
  Engine::Reset();
  // The baseline is taken straight after a reset, before any seed is set, so it shows the sequence
  // a reset world starts with.
  const std::vector<uint32_t> firstDraws = Draws();

  // Every service in a state of its own.
  int saves = 0;
  Store::SetMedium(std::make_unique<CountingStore>(saves));
  Store::SetInt("Stage", 3);
  bool providerAlive = false, initialized = false;
  Ads::SetProvider(std::make_unique<MarkedProvider>(providerAlive));
  Ads::Initialize([&] { initialized = true; });  // its event waits for the next frame
  SilentDevice device;
  Audio::SetDevice(&device);
  Random::Seed(99);
  Time::SetTimeScale(0.5f);
  // The builder runs at Boot, not here, so the sound is played only once the scene is booted.
  SceneManager::Register("Old", [] {
    GameObject* o = Instantiate(Templates::Find("ResetProbe"), {0, 0, 0});
    o->AddComponent<SoundSource>()->PlayOneShot(Clips::Find("reset_boom"));
  });
  Engine::Boot("Old");
  // This guards the later check for 0: without a play counted before the reset, that check would
  // pass with nothing proved.
  ASSERT_EQ(Audio::playCount("reset_boom"), 1);
  Log::Line("said before the reset");

  Engine::Reset();

  EXPECT_EQ(Engine::objectCount(), 0u);
  EXPECT_TRUE(Log::Buffer().empty());
  EXPECT_EQ(Draws(), firstDraws) << "the same fixed seed after every reset";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(&Audio::device() == &device, false) << "back to the recording device";
  EXPECT_EQ(Audio::playCount("reset_boom"), 0);
  EXPECT_FALSE(providerAlive) << "the default provider is back";
  EXPECT_FALSE(Store::HasKey("Stage"));
  Store::SetInt("Stage", 4);
  Store::Flush();
  // The counter started at 0 and was never cleared, so this also covers the value 3 set before the
  // reset: neither it nor the 4 reached the old medium.
  EXPECT_EQ(saves, 0) << "a reset world keeps its values in memory, never in the old medium";

  // Scenes go (their builders belong to the world they were made for);
  // component kinds and templates are the program's data and stay.
  EXPECT_TRUE(Components::Known("Probe"));
  EXPECT_NE(Templates::Find("ResetProbe"), kNoTemplate);
  Engine::Boot("Old");
  EXPECT_TRUE(Log::Contains("Scene not found: \"Old\""));
  SceneManager::Register("New", [] {});
  Engine::Boot("New");
  // Posted events wait for a frame, so one has to run before the flag means anything.
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(initialized) << "the old provider's pending event was dropped";
  Engine::Reset();
}

TEST(EngineReset, LeavesTheLogSinkAsSet) {
  svtest::ResetEngine();
  Log::SetSink(Log::Sink::Stderr);
  // The reset comes before the capture starts, so the captured text can only come from a sink that
  // survived it.
  Engine::Reset();
  ::testing::internal::CaptureStderr();
  Log::Line("after the reset");
  std::string out = ::testing::internal::GetCapturedStderr();
  // Since a reset leaves the sink alone, it is switched off by hand; otherwise later tests would
  // go on writing to stderr.
  Log::SetSink(Log::Sink::None);
  EXPECT_NE(out.find("after the reset"), std::string::npos);
}

}  // namespace
