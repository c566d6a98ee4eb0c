// Both sound devices, heard through a loopback device: OpenAL's (the
// browser build's) and our own mixer's (the desktop's). What the game asks to
// play really comes out of the mix, and stops, pauses and overlaps as asked.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "backends/desktop/openal_device.h"
#include "backends/desktop/sdl_audio_device.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "synth/sound_library.h"

namespace svtest {
namespace {

using sv::OpenAlDevice;
using sv::SdlAudioDevice;

using Devices = ::testing::Types<OpenAlDevice, SdlAudioDevice>;
struct DeviceNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, OpenAlDevice> ? "OpenAl" : "OwnMixer";
  }
};

// A steady sine, as a clip that can be played under any name.
sv::synth::Pcm Tone(float hz, float seconds, float amplitude = 0.3f) {
  sv::synth::Pcm pcm;
  size_t n = static_cast<size_t>(seconds * pcm.rate);
  for (size_t i = 0; i < n; ++i)
    pcm.samples.push_back(
        static_cast<int16_t>(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * double(i) / pcm.rate)));
  return pcm;
}

template <class Device>
class AudioLoopback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new std::map<std::string, sv::synth::Pcm>(
        sv::synth::RenderSoundLibrary(STARVEIL_SOURCE_RESOURCES, nullptr));
    // A whole cycle fits 0.5 s at 440 Hz, so the probe loops without a seam.
    (*library_)["probe"] = Tone(440, 0.5f);
    (*library_)["bgmprobe"] = Tone(440, 0.5f);
  }
  static void TearDownTestSuite() { delete library_; }

  void SetUp() override {
    device_ = Device::OpenLoopback(44100);
    ASSERT_FALSE(device_->silent()) << "the loopback device is missing";
    ASSERT_EQ(device_->Upload(*library_), static_cast<int>(library_->size()));
  }

  // Loudness of the next `seconds` of the mix (both channels).
  double Listen(float seconds) {
    std::vector<int16_t> buf(static_cast<size_t>(seconds * 44100) * 2);
    EXPECT_TRUE(device_->Render(buf.data(), static_cast<int>(buf.size() / 2)));
    double sum = 0;
    for (int16_t s : buf) sum += double(s) * s;
    return std::sqrt(sum / double(buf.size())) / 32768.0;
  }

  // OpenAL fades a stopped or paused voice out over a few milliseconds
  // instead of cutting it with a click; silence is measured after that.
  void Settle() { Listen(0.02f); }

  static constexpr double kSilence = 0.001;
  static inline std::map<std::string, sv::synth::Pcm>* library_ = nullptr;
  std::unique_ptr<Device> device_;
};
TYPED_TEST_SUITE(AudioLoopback, Devices, DeviceNames);

TYPED_TEST(AudioLoopback, EveryCueSoundsAndThenEnds) {
  for (const char* cue : {"explosion", "shoot", "getitem", "gooditem", "warning", "start"}) {
    EXPECT_LT(this->Listen(0.05f), TestFixture::kSilence) << cue;
    this->device_->PlayOneShot(7, sv::Clips::Find(cue), 1);
    EXPECT_TRUE(this->device_->IsPlaying(7)) << cue;
    EXPECT_GT(this->Listen(0.05f), 0.02) << cue;
    this->Listen(1.5f);  // longer than any effect
    EXPECT_LT(this->Listen(0.05f), TestFixture::kSilence) << cue;
    EXPECT_FALSE(this->device_->IsPlaying(7)) << cue;
    this->device_->Pump();
  }
}

TYPED_TEST(AudioLoopback, MusicPlaysOnUntilStopped) {
  this->device_->Play(3, sv::Clips::Find("bgm1"), true, 1);
  EXPECT_GT(this->Listen(1), 0.03);
  EXPECT_TRUE(this->device_->IsPlaying(3));
  this->device_->Stop(3);
  EXPECT_FALSE(this->device_->IsPlaying(3));
  this->Settle();
  EXPECT_LT(this->Listen(0.2f), TestFixture::kSilence);
}

TYPED_TEST(AudioLoopback, LoopingLaserHumsPastItsLength) {
  this->device_->Play(4, sv::Clips::Find("laser"), true, 1);
  this->Listen(2.5f);
  EXPECT_GT(this->Listen(0.5f), 0.03);
  this->device_->Stop(4);
  this->Settle();
  EXPECT_LT(this->Listen(0.1f), TestFixture::kSilence);
}

TYPED_TEST(AudioLoopback, PlayReplacesWhileOneShotsAddUp) {
  const sv::ClipId probe = sv::Clips::Find("probe");
  this->device_->Play(1, probe, true, 0.5f);
  double one = this->Listen(0.2f);
  this->device_->Play(1, probe, true, 0.5f);  // replaces: still one voice
  EXPECT_NEAR(this->Listen(0.2f), one, one * 0.1);
  this->device_->Stop(1);

  this->device_->PlayOneShot(1, probe, 0.5f);
  this->device_->PlayOneShot(1, probe, 0.5f);  // in phase with the first: twice as loud
  EXPECT_NEAR(this->Listen(0.2f), 2 * one, one * 0.2);
  this->device_->Stop(1);  // every voice of the source
  this->Settle();
  EXPECT_LT(this->Listen(0.1f), TestFixture::kSilence);
}

TYPED_TEST(AudioLoopback, MusicIsALittleQuieterThanEffects) {
  this->device_->Play(1, sv::Clips::Find("probe"), true, 1);
  double effect = this->Listen(0.2f);
  this->device_->Stop(1);
  this->device_->Play(1, sv::Clips::Find("bgmprobe"), true, 1);
  double music = this->Listen(0.2f);
  EXPECT_NEAR(music / effect, TypeParam::kMusicGain, 0.05);
}

TYPED_TEST(AudioLoopback, PauseSilencesEverythingAndResumeBringsItBack) {
  this->device_->Play(2, sv::Clips::Find("bgm0"), true, 1);
  this->device_->PlayOneShot(5, sv::Clips::Find("probe"), 1);
  EXPECT_GT(this->Listen(0.1f), 0.02);
  this->device_->SetPaused(true);
  this->Settle();
  EXPECT_LT(this->Listen(0.2f), TestFixture::kSilence);
  EXPECT_TRUE(this->device_->IsPlaying(2));
  this->device_->PlayOneShot(6, sv::Clips::Find("probe"), 1);  // waits for the resume too
  EXPECT_LT(this->Listen(0.1f), TestFixture::kSilence);
  this->device_->SetPaused(false);
  EXPECT_GT(this->Listen(0.1f), 0.02);
  EXPECT_TRUE(this->device_->IsPlaying(6));
}

TYPED_TEST(AudioLoopback, VoicesStayBoundedUnderABarrage) {
  const sv::ClipId shoot = sv::Clips::Find("shoot");
  for (int frame = 0; frame < 120; ++frame) {
    for (int i = 0; i < 10; ++i) this->device_->PlayOneShot(1, shoot, 1);  // one source, many hits
    for (int s = 0; s < 60; ++s) this->device_->PlayOneShot(100 + s, shoot, 1);  // many sources
    this->device_->Render(std::vector<int16_t>(2 * 735).data(), 735);
    this->device_->Pump();
    EXPECT_LE(this->device_->voiceCount(), TypeParam::kMaxVoices);
  }
  EXPECT_GT(this->Listen(0.02f), 0.02);  // and it still sounds
  // Music started in the middle of it all still gets a voice.
  this->device_->Play(2, sv::Clips::Find("bgm2"), true, 1);
  EXPECT_TRUE(this->device_->IsPlaying(2));
}

TYPED_TEST(AudioLoopback, UnknownClipPlaysNothing) {
  this->device_->Play(1, sv::Clips::Find("no such clip"), true, 1);
  this->device_->PlayOneShot(1, sv::Clips::Find("no such clip either"), 1);
  this->device_->PlayOneShot(1, sv::kNoClip, 1);
  EXPECT_FALSE(this->device_->IsPlaying(1));
  EXPECT_LT(this->Listen(0.1f), TestFixture::kSilence);
}

template <class Device>
class AudioWithoutDevice : public ::testing::Test {};
TYPED_TEST_SUITE(AudioWithoutDevice, Devices, DeviceNames);

TYPED_TEST(AudioWithoutDevice, RunsSilentAndSaysSoOnce) {
  sv::Log::ClearBuffer();
  auto device = TypeParam::OpenOutput("no such sound card");
  EXPECT_TRUE(device->silent());
  device->LoadSoundLibrary(STARVEIL_SOURCE_RESOURCES);
  device->Play(1, sv::Clips::Find("bgm0"), true, 1);
  device->PlayOneShot(1, sv::Clips::Find("shoot"), 1);
  device->SetPaused(true);
  device->SetPaused(false);
  device->Pump();
  EXPECT_FALSE(device->IsPlaying(1));
  device->Stop(1);
  int16_t frame[2];
  EXPECT_FALSE(device->Render(frame, 1));
  EXPECT_EQ(sv::Log::Buffer().size(), 1u);
  EXPECT_EQ(sv::Log::Count("runs silent"), 1);
}

}  // namespace
}  // namespace svtest
