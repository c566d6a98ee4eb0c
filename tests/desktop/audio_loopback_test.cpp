// The OpenAL device, heard through a loopback device: what the game asks to
// play really comes out of the mix, and stops, pauses and overlaps as asked.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "backends/desktop/openal_device.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "synth/sound_library.h"

namespace svtest {
namespace {

using sv::OpenAlDevice;

// A steady sine, as a clip that can be played under any name.
sv::synth::Pcm Tone(float hz, float seconds, float amplitude = 0.3f) {
  sv::synth::Pcm pcm;
  size_t n = static_cast<size_t>(seconds * pcm.rate);
  for (size_t i = 0; i < n; ++i)
    pcm.samples.push_back(
        static_cast<int16_t>(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * double(i) / pcm.rate)));
  return pcm;
}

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
    device_ = OpenAlDevice::OpenLoopback(44100);
    ASSERT_FALSE(device_->silent()) << "OpenAL Soft's loopback device is missing";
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
  static std::map<std::string, sv::synth::Pcm>* library_;
  std::unique_ptr<OpenAlDevice> device_;
};
std::map<std::string, sv::synth::Pcm>* AudioLoopback::library_ = nullptr;

TEST_F(AudioLoopback, EveryCueSoundsAndThenEnds) {
  for (const char* cue : {"explosion", "shoot", "getitem", "gooditem", "warning", "start"}) {
    EXPECT_LT(Listen(0.05f), kSilence) << cue;
    device_->PlayOneShot(7, sv::Clips::Find(cue), 1);
    EXPECT_TRUE(device_->IsPlaying(7)) << cue;
    EXPECT_GT(Listen(0.05f), 0.02) << cue;
    Listen(1.5f);  // longer than any effect
    EXPECT_LT(Listen(0.05f), kSilence) << cue;
    EXPECT_FALSE(device_->IsPlaying(7)) << cue;
    device_->Pump();
  }
}

TEST_F(AudioLoopback, MusicPlaysOnUntilStopped) {
  device_->Play(3, sv::Clips::Find("bgm1"), true, 1);
  EXPECT_GT(Listen(1), 0.03);
  EXPECT_TRUE(device_->IsPlaying(3));
  device_->Stop(3);
  EXPECT_FALSE(device_->IsPlaying(3));
  Settle();
  EXPECT_LT(Listen(0.2f), kSilence);
}

TEST_F(AudioLoopback, LoopingLaserHumsPastItsLength) {
  device_->Play(4, sv::Clips::Find("laser"), true, 1);
  Listen(2.5f);
  EXPECT_GT(Listen(0.5f), 0.03);
  device_->Stop(4);
  Settle();
  EXPECT_LT(Listen(0.1f), kSilence);
}

TEST_F(AudioLoopback, PlayReplacesWhileOneShotsAddUp) {
  const sv::ClipId probe = sv::Clips::Find("probe");
  device_->Play(1, probe, true, 0.5f);
  double one = Listen(0.2f);
  device_->Play(1, probe, true, 0.5f);  // replaces: still one voice
  EXPECT_NEAR(Listen(0.2f), one, one * 0.1);
  device_->Stop(1);

  device_->PlayOneShot(1, probe, 0.5f);
  device_->PlayOneShot(1, probe, 0.5f);  // in phase with the first: twice as loud
  EXPECT_NEAR(Listen(0.2f), 2 * one, one * 0.2);
  device_->Stop(1);  // every voice of the source
  Settle();
  EXPECT_LT(Listen(0.1f), kSilence);
}

TEST_F(AudioLoopback, MusicIsALittleQuieterThanEffects) {
  device_->Play(1, sv::Clips::Find("probe"), true, 1);
  double effect = Listen(0.2f);
  device_->Stop(1);
  device_->Play(1, sv::Clips::Find("bgmprobe"), true, 1);
  double music = Listen(0.2f);
  EXPECT_NEAR(music / effect, OpenAlDevice::kMusicGain, 0.05);
}

TEST_F(AudioLoopback, PauseSilencesEverythingAndResumeBringsItBack) {
  device_->Play(2, sv::Clips::Find("bgm0"), true, 1);
  device_->PlayOneShot(5, sv::Clips::Find("probe"), 1);
  EXPECT_GT(Listen(0.1f), 0.02);
  device_->SetPaused(true);
  Settle();
  EXPECT_LT(Listen(0.2f), kSilence);
  EXPECT_TRUE(device_->IsPlaying(2));
  device_->PlayOneShot(6, sv::Clips::Find("probe"), 1);  // waits for the resume too
  EXPECT_LT(Listen(0.1f), kSilence);
  device_->SetPaused(false);
  EXPECT_GT(Listen(0.1f), 0.02);
  EXPECT_TRUE(device_->IsPlaying(6));
}

TEST_F(AudioLoopback, VoicesStayBoundedUnderABarrage) {
  const sv::ClipId shoot = sv::Clips::Find("shoot");
  for (int frame = 0; frame < 120; ++frame) {
    for (int i = 0; i < 10; ++i) device_->PlayOneShot(1, shoot, 1);  // one source, many hits
    for (int s = 0; s < 60; ++s) device_->PlayOneShot(100 + s, shoot, 1);  // many sources
    device_->Render(std::vector<int16_t>(2 * 735).data(), 735);
    device_->Pump();
    EXPECT_LE(device_->voiceCount(), OpenAlDevice::kMaxVoices);
  }
  EXPECT_GT(Listen(0.02f), 0.02);  // and it still sounds
  // Music started in the middle of it all still gets a voice.
  device_->Play(2, sv::Clips::Find("bgm2"), true, 1);
  EXPECT_TRUE(device_->IsPlaying(2));
}

TEST_F(AudioLoopback, UnknownClipPlaysNothing) {
  device_->Play(1, sv::Clips::Find("no such clip"), true, 1);
  device_->PlayOneShot(1, sv::Clips::Find("no such clip either"), 1);
  device_->PlayOneShot(1, sv::kNoClip, 1);
  EXPECT_FALSE(device_->IsPlaying(1));
  EXPECT_LT(Listen(0.1f), kSilence);
}

TEST(AudioWithoutDevice, RunsSilentAndSaysSoOnce) {
  sv::Log::ClearBuffer();
  auto device = OpenAlDevice::OpenOutput("no such sound card");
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
