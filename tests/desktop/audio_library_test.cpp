// The sound library made while the game runs, heard through a loopback
// device: music streamed from its definition sounds exactly as the whole
// clip played by OpenAL would, seams and pauses included; a cue asked for
// before its clip is made plays once it is, once; and the worker thread and
// the per-frame slices both get there.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/openal_device.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "synth/music.h"
#include "synth/sound_library.h"

namespace svtest {
namespace {

using sv::OpenAlDevice;
using Mode = OpenAlDevice::WorkMode;
constexpr int kFrame = 735;  // one frame of a game at 60 Hz, at 44100 Hz

// `frames` game frames: the mix of each, then the device's Pump, as the game loop does.
std::vector<int16_t> Frames(OpenAlDevice& d, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * kFrame * 2);
  for (int f = 0; f < frames; ++f) {
    EXPECT_TRUE(d.Render(out.data() + static_cast<size_t>(f) * kFrame * 2, kFrame));
    d.Pump();
  }
  return out;
}

double Rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0;
}

// Pumps (as frames would) until the library is made; a worker is waited for.
void UntilReady(OpenAlDevice& d) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!d.libraryReady() && std::chrono::steady_clock::now() < give_up) {
    d.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(d.libraryReady());
}

sv::synth::Pcm Tone(float hz, float seconds) {
  sv::synth::Pcm pcm;
  for (int i = 0; i < static_cast<int>(seconds * pcm.rate); ++i)
    pcm.samples.push_back(static_cast<int16_t>(0.3 * 32767 * std::sin(2 * std::numbers::pi * hz * i / pcm.rate)));
  return pcm;
}

// A resources folder with sound data of our own.
class SoundFolder {
 public:
  SoundFolder(const std::string& music, const std::string& effects) {
    char tmpl[] = "/tmp/starveil-sound-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directories(dir_ + "/sound");
    std::ofstream(dir_ + "/sound/music.json") << music;
    std::ofstream(dir_ + "/sound/effects.json") << effects;
  }
  ~SoundFolder() { std::filesystem::remove_all(dir_); }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

// A loop of one second whose last note and echo ring over the seam.
const char* kShortLoop = R"({"bgmshort": {"tempo": 240, "loop": true,
    "echo": {"steps": 2, "feedback": 0.4, "volume": 0.5},
    "instruments": {"i": {"shape": "saw", "sustain": 0.6, "release": 0.5, "lowpass": 2500}},
    "channels": {"c": {"instrument": "i", "echo": 0.7}},
    "patterns": {"P": {"c": "C4 . E4 . G4 . . . . . . . . . . B4"}},
    "order": ["P"]}})";

// Plays a track from the start, pauses it a while, resumes it; what was heard.
std::vector<int16_t> PlayWithPause(OpenAlDevice& d, const char* clip, int seconds) {
  d.Play(1, sv::Clips::Find(clip), true, 1);
  auto heard = Frames(d, 30);
  d.SetPaused(true);
  auto more = Frames(d, 20);
  heard.insert(heard.end(), more.begin(), more.end());
  d.SetPaused(false);
  more = Frames(d, seconds * 60 - 30);
  heard.insert(heard.end(), more.begin(), more.end());
  return heard;
}

TEST(AudioLibrary, StreamedMusicSoundsExactlyAsTheWholeClipThroughSeamsAndPauses) {
  SoundFolder folder(kShortLoop, "{}");
  struct Case { const char* clip; std::string resources; int seconds; Mode mode; };
  const Case cases[] = {
      {"bgmshort", folder.path(), 4, Mode::Slices},  // three seams
      {"bgmshort", folder.path(), 2, Mode::Thread},
      {"bgm1", STARVEIL_SOURCE_RESOURCES, 2, Mode::Slices},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> whole, streamed;
    {
      auto defs = sv::synth::ReadSoundLibrary(c.resources, nullptr);
      std::map<std::string, sv::synth::Pcm> clips;
      for (const auto& [name, track] : defs.tracks)
        if (name == c.clip) clips[name] = sv::synth::RenderTrack(*track);
      auto d = OpenAlDevice::OpenLoopback(44100);
      ASSERT_EQ(d->Upload(clips), 1) << c.clip;
      whole = PlayWithPause(*d, c.clip, c.seconds);
    }
    {
      auto d = OpenAlDevice::OpenLoopback(44100);
      d->LoadSoundLibrary(c.resources, c.mode);
      UntilReady(*d);
      streamed = PlayWithPause(*d, c.clip, c.seconds);
    }
    EXPECT_GT(Rms(whole), 0.02) << c.clip;
    ASSERT_EQ(streamed.size(), whole.size());
    size_t first = 0;
    while (first < whole.size() && whole[first] == streamed[first]) ++first;
    EXPECT_EQ(first, whole.size()) << c.clip << ": the stream differs from the whole clip from frame "
                                   << first / 2;
  }
}

TEST(AudioLibrary, ACueAskedForBeforeItIsMadePlaysOnceWhenItIs) {
  // How loud one explosion is, played when ready.
  double once = 0;
  {
    auto d = OpenAlDevice::OpenLoopback(44100);
    d->LoadSoundLibrary(STARVEIL_SOURCE_RESOURCES, Mode::Slices);
    UntilReady(*d);
    d->PlayOneShot(7, sv::Clips::Find("explosion"), 1);
    once = Rms(Frames(*d, 12));
  }
  auto d = OpenAlDevice::OpenLoopback(44100);
  ASSERT_EQ(d->Upload({{"probe", Tone(440, 0.5f)}}), 1);
  d->Play(2, sv::Clips::Find("probe"), true, 1);  // something already playing
  const double probe = Rms(Frames(*d, 6));
  d->LoadSoundLibrary(STARVEIL_SOURCE_RESOURCES, Mode::Slices);
  EXPECT_FALSE(d->libraryReady());
  d->Stop(2);
  for (int i = 0; i < 5; ++i) d->PlayOneShot(7, sv::Clips::Find("explosion"), 1);  // a burst while it is made
  EXPECT_TRUE(d->IsPlaying(7));
  auto heard = Frames(*d, 12);  // the first frame's Pump makes it; it plays from the next
  EXPECT_NEAR(Rms(heard, 2 * kFrame), once, once * 0.15) << "one explosion, not five";
  EXPECT_GT(probe, 0.1);
}

TEST(AudioLibrary, WhatWaitsFollowsPlayAndStop) {
  struct Case {
    const char* what;
    std::function<void(OpenAlDevice&)> ask;
    bool sounds;  // once the library is made
  };
  const sv::ClipId bgm = sv::Clips::Find("bgm0"), boom = sv::Clips::Find("explosion");
  const Case cases[] = {
      {"music asked for plays", [&](OpenAlDevice& d) { d.Play(1, bgm, true, 1); }, true},
      {"stopped before it came", [&](OpenAlDevice& d) { d.Play(1, bgm, true, 1); d.Stop(1); }, false},
      {"a one-shot stopped", [&](OpenAlDevice& d) { d.PlayOneShot(1, boom, 1); d.Stop(1); }, false},
      {"replaced by a clip not in the library",
       [&](OpenAlDevice& d) { d.Play(1, bgm, true, 1); d.Play(1, sv::Clips::Find("no such clip"), true, 1); }, false},
      {"another source stopped", [&](OpenAlDevice& d) { d.Play(1, bgm, true, 1); d.Stop(2); }, true},
  };
  for (const Case& c : cases) {
    auto d = OpenAlDevice::OpenLoopback(44100);
    d->LoadSoundLibrary(STARVEIL_SOURCE_RESOURCES, Mode::Slices);
    c.ask(*d);
    EXPECT_EQ(d->IsPlaying(1), c.sounds) << c.what;
    UntilReady(*d);
    Frames(*d, 3);
    EXPECT_EQ(d->IsPlaying(1), c.sounds) << c.what;
    EXPECT_EQ(Rms(Frames(*d, 30)) > 0.01, c.sounds) << c.what;
  }
}

TEST(AudioLibrary, MadeOnAWorkerThreadEveryCueSounds) {
  auto d = OpenAlDevice::OpenLoopback(44100);
  d->LoadSoundLibrary(STARVEIL_SOURCE_RESOURCES, Mode::Thread);
  UntilReady(*d);
  for (const char* cue : {"explosion", "shoot", "getitem", "gooditem", "warning", "start", "laser"}) {
    d->PlayOneShot(7, sv::Clips::Find(cue), 1);
    EXPECT_GT(Rms(Frames(*d, 3)), 0.02) << cue;
    d->Stop(7);
    Frames(*d, 2);
  }
  for (const char* track : {"bgm0", "bgm1", "bgm2", "bgm3"}) {
    d->Play(3, sv::Clips::Find(track), true, 1);
    EXPECT_GT(Rms(Frames(*d, 60)), 0.02) << track;
    EXPECT_TRUE(d->IsPlaying(3)) << track;
  }
  d->Stop(3);
  Frames(*d, 2);
  EXPECT_LT(Rms(Frames(*d, 6)), 0.001);
}

TEST(AudioLibrary, AnOutputOpenedLaterKeepsWhatWasAskedUntilItKnows) {
  sv::Log::ClearBuffer();
  auto d = OpenAlDevice::OutputToOpen("no such sound card");
  d->Play(1, sv::Clips::Find("bgm0"), true, 1);
  d->PlayOneShot(2, sv::Clips::Find("start"), 1);
  d->SetPaused(true);
  d->Pump();
  EXPECT_TRUE(d->IsPlaying(1));
  EXPECT_TRUE(d->IsPlaying(2));
  EXPECT_FALSE(d->silent());
  d->Open();
  d->LoadSoundLibrary(STARVEIL_SOURCE_RESOURCES);
  d->SetPaused(false);
  d->Pump();
  EXPECT_TRUE(d->silent());
  EXPECT_FALSE(d->IsPlaying(1));
  EXPECT_FALSE(d->IsPlaying(2));
  EXPECT_TRUE(d->libraryReady());
  EXPECT_EQ(sv::Log::Count("runs silent"), 1);
}

}  // namespace
}  // namespace svtest
