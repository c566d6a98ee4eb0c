// The desktop's sound device on a real SDL output: SDL's "disk" driver,
// which takes the mix in real time as a sound card would and writes it to a
// file. What the game plays reaches the output; paused, the output is shut
// (nothing more is written); resumed, the sound comes back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "backends/desktop/sdl_audio_device.h"

namespace svtest {
namespace {

std::vector<int16_t> Written(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size())) / 32768.0;
}

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(SdlAudioOutput, PlaysThroughSdlAndComesBackAfterAPause) {
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("starveil-disk-audio-" + std::to_string(::getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    auto device = sv::SdlAudioDevice::OpenOutput();
    ASSERT_FALSE(device->silent()) << "SDL's disk audio driver is missing";
    sv::synth::Pcm tone;
    for (int i = 0; i < tone.rate / 2; ++i)
      tone.samples.push_back(static_cast<int16_t>(0.3 * 32767 * std::sin(2 * std::numbers::pi * 440 * i / tone.rate)));
    ASSERT_EQ(device->Upload({{"probe", tone}}), 1);
    device->Play(1, sv::Clips::Find("probe"), true, 1);
    Wait(400);
    EXPECT_GT(Rms(Written(file)), 0.05);

    device->SetPaused(true);
    const size_t paused = Written(file).size();
    Wait(300);
    EXPECT_EQ(Written(file).size(), paused) << "the output went on while paused";
    EXPECT_TRUE(device->IsPlaying(1));

    device->SetPaused(false);  // the output opens again, on a fresh file
    Wait(400);
    EXPECT_GT(Rms(Written(file)), 0.05);
    EXPECT_TRUE(device->IsPlaying(1));
  }
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "the device leaves SDL's audio as it found it";
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace svtest
