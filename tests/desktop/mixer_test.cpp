// Our own mixer: it sounds as OpenAL Soft did for the same cues, keeps a
// loud pile-up inside 16 bits without clipping, plays clips at their own
// rate, and a starved music stream waits instead of skipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

#include "backends/desktop/mixer.h"
#include "backends/desktop/openal_device.h"
#include "backends/desktop/output_limiter.h"
#include "backends/desktop/sdl_audio_device.h"
#include "synth/sound_library.h"

namespace svtest {
namespace {

using sv::desktop::Mixer;
using sv::desktop::MixClip;
using sv::desktop::OutputLimiter;

// The mixers, limiters and loopback devices in these tests all run at this rate, so 735 frames
// make a sixtieth of a second.
constexpr int kRate = 44100;
// 44100 / 1000 = 44.1, so 44. Buffers hold left and right in turn, so as an index into samples the
// delay is twice this, 88.
constexpr int kLookahead = 44;  // frames: a millisecond, rounded

std::vector<float> Sine(float amplitude, float hz, int frames, float phase = 0) {
  std::vector<float> s(2 * static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = amplitude * std::sin(phase + 2 * std::numbers::pi_v<float> * hz * i / kRate);
  return s;
}

// from and to count samples, not frames. to is cut to the buffer's size, so the default reads to
// the end, and an empty range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

TEST(OutputLimiter, AMixUnderFullScalePassesUnchangedAMillisecondLate) {
  OutputLimiter limiter(kRate);
  std::vector<float> in = Sine(0.9f, 440, 4000), out = in;
  limiter.Process(out.data(), 4000);
  for (int i = 0; i < 2 * kLookahead; ++i) EXPECT_EQ(out[i], 0.0f);
  // Exact equality, not nearness: under full scale the gain has to be exactly 1. The input's last
  // 44 frames are still inside the limiter and go unchecked.
  for (size_t i = 2 * kLookahead; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * kLookahead]) << i;
}

TEST(OutputLimiter, ALoudMixStaysUnderTheCeilingAndComesBackUp) {
  struct Case {
    const char* what;
    std::vector<float> loud;
  };
  std::vector<float> spike(200, 0.0f);
  // Both sides of frame 50, with silence around it, so the limiter gets no rising wave as a
  // warning.
  spike[100] = spike[101] = 4.0f;
  std::vector<float> step(2 * 3000, 2.5f);
  const Case cases[] = {
      {"three times full scale", Sine(3.0f, 440, 3000)},
      {"one frame four times full scale", spike},
      {"a step to 2.5", step},
  };
  for (const Case& c : cases) {
    // A fresh limiter for each case, or the gain turned down by one would carry into the next.
    OutputLimiter limiter(kRate);
    // The loud part, then a quiet tone for a second.
    std::vector<float> s = c.loud, quiet = Sine(0.2f, 440, kRate);
    const size_t loudEnd = s.size();
    s.insert(s.end(), quiet.begin(), quiet.end());
    // Process works in place, so the input is kept for the shape check at the end.
    std::vector<float> in = s;
    limiter.Process(s.data(), static_cast<int>(s.size() / 2));
    EXPECT_LE(Peak(s), OutputLimiter::kCeiling) << c.what;
    // The loud part leaves the limiter 44 frames late, so the range reaches 88 samples past its
    // end.
    EXPECT_GT(Peak(s, 0, loudEnd + 2 * kLookahead), 0.5f) << c.what << ": turned down, not off";
    // It rises smoothly, not at once (which would warp the waves themselves):
    // 5 ms on the quiet tone is still turned down; after 0.3 s its level is
    // back, within a percent.
    const size_t soon = loudEnd + 2 * (kLookahead + static_cast<size_t>(0.005 * kRate));
    // 200 frames hold about two waves of 440 Hz (100 frames each), so a crest is surely inside. At
    // full level it would reach 0.2; staying under 0.19 means a gain below about 0.95.
    EXPECT_LT(Peak(s, soon, soon + 2 * 200), 0.19f) << c.what;
    const size_t later = loudEnd + 2 * static_cast<size_t>(0.3 * kRate);
    EXPECT_NEAR(Peak(s, later), 0.2f, 0.002f) << c.what;
    // The limiter only ever turns the mix down: the shape stays the input's.
    for (size_t i = 2 * kLookahead; i < s.size(); ++i)
      ASSERT_LE(std::fabs(s[i]), std::fabs(in[i - 2 * kLookahead]) + 1e-6f) << c.what << " at " << i;
  }
}

// Each call carries the mixer on from where the last one stopped, so two calls in a row give one
// continuous sound.
std::vector<int16_t> Mix(Mixer& m, int frames) {
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  m.Mix(out.data(), frames);
  return out;
}

std::shared_ptr<const MixClip> Clip(std::vector<int16_t> samples, int channels = 1, int rate = kRate) {
  auto c = std::make_shared<MixClip>();
  c->samples = std::move(samples);
  c->channels = channels;
  c->rate = rate;
  return c;
}

TEST(Mixer, ClipsPlayAtTheirOwnRateAndPlacedAsOpenAlPlacedThem) {
  struct Case {
    const char* what;
    std::shared_ptr<const MixClip> clip;
    float gain;
    // Counted in the mixer's frames, not the clip's: 1000 frames at 22050 Hz are heard for 2000.
    int heardFrames;       // how long it sounds
    float left, right;     // what a sample of 10000 becomes on each side
  };
  const Case cases[] = {
      {"mono at the centre", Clip(std::vector<int16_t>(1000, 10000)), 1, 1000, 10000 * Mixer::kCentre,
       10000 * Mixer::kCentre},
      {"mono at half gain", Clip(std::vector<int16_t>(1000, 10000)), 0.5f, 1000, 5000 * Mixer::kCentre,
       5000 * Mixer::kCentre},
      {"a gain past 1 is 1", Clip(std::vector<int16_t>(1000, 10000)), 3, 1000, 10000 * Mixer::kCentre,
       10000 * Mixer::kCentre},
      {"stereo side by side", Clip([] {
         // The silent right side shows that a stereo clip's sides don't leak into each other, and
         // the full 10000 on the left that kCentre is for mono only.
         std::vector<int16_t> s;
         for (int i = 0; i < 1000; ++i) s.insert(s.end(), {10000, 0});
         return s;
       }(), 2), 1, 1000, 10000, 0},
      {"half the rate lasts twice as long", Clip(std::vector<int16_t>(1000, 10000), 1, kRate / 2), 1, 2000,
       10000 * Mixer::kCentre, 10000 * Mixer::kCentre},
  };
  for (const Case& c : cases) {
    Mixer m(kRate, 4);
    m.PlayClip(2, c.clip, false, c.gain);
    // Longer than the longest case, 2000 frames plus the delay of 44, so one call plays the clip
    // out.
    auto out = Mix(m, 4000);
    int heard = 0;
    // A frame counts if either side sounds, since the stereo case is silent on the right. Counting
    // leaves the delay out of the result.
    for (int f = 0; f < 4000; ++f) heard += out[2 * f] != 0 || out[2 * f + 1] != 0;
    EXPECT_EQ(heard, c.heardFrames) << c.what;
    // Frame 54 is the clip's eleventh frame after the delay, well inside the steady part. Half a
    // unit allows for rounding to 16 bits.
    EXPECT_NEAR(out[2 * (kLookahead + 10)], c.left, 0.5f) << c.what;
    EXPECT_NEAR(out[2 * (kLookahead + 10) + 1], c.right, 0.5f) << c.what;
    EXPECT_FALSE(m.Playing(2)) << c.what << ": played out";
  }
}

TEST(Mixer, AStarvedStreamWaitsAndGoesOnWhereItStood) {
  Mixer m(kRate, 2);
  m.PlayStream(0, kRate, 1);
  std::vector<int16_t> ramp(300);
  // The ramp runs from 100 to 30000: no fed sample is 0, so a 0 in the output can only be silence,
  // and the top still fits 16 bits.
  for (int i = 0; i < 300; ++i) ramp[i] = static_cast<int16_t>(100 * (i + 1));
  m.Feed(0, ramp.data(), 100);
  std::vector<int16_t> heard;
  for (int16_t s : Mix(m, 400)) heard.push_back(s);  // 100 frames of ramp, then it starves
  // Out of data is not the end: the stream counts as playing until EndStream has been called and
  // the rest is heard.
  EXPECT_TRUE(m.Playing(0));
  m.Feed(0, ramp.data() + 100, 200);
  // Called while the last 200 frames are still waiting; they must be heard before the stream
  // stops.
  m.EndStream(0);
  for (int16_t s : Mix(m, 400)) heard.push_back(s);
  std::vector<int16_t> left;
  for (size_t f = 0; f < heard.size() / 2; ++f)
    if (heard[2 * f]) left.push_back(heard[2 * f]);
  // This has to stop the test, as the loop below reads 300 entries.
  ASSERT_EQ(left.size(), 300u) << "every frame fed is heard once";
  for (int i = 0; i < 300; ++i) EXPECT_NEAR(left[i], 100 * (i + 1) * Mixer::kCentre, 0.5f) << i;
  EXPECT_FALSE(m.Playing(0)) << "ended and played out";
}

// The same cues through OpenAL Soft's loopback device and ours.
template <class Device>
std::vector<int16_t> Hear(const std::map<std::string, sv::synth::Pcm>& library,
                          const std::function<void(sv::AudioDevice&, int frame)>& cues, int frames) {
  auto d = Device::OpenLoopback(kRate);
  EXPECT_EQ(d->Upload(library), static_cast<int>(library.size()));
  std::vector<int16_t> out(2 * 735 * static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    // Cues come before Render, so a sound started at frame f is already in that frame's 735 frames
    // of output.
    cues(*d, f);
    EXPECT_TRUE(d->Render(out.data() + 2 * 735 * static_cast<size_t>(f), 735));
    d->Pump();
  }
  return out;
}

TEST(Mixer, SoundsAsOpenAlDid) {
  const auto library = sv::synth::RenderSoundLibrary(STARVEIL_SOURCE_RESOURCES, nullptr);
  // Called from inside the cues, so names are looked up after Hear has uploaded the library.
  auto clip = [](const char* name) { return sv::Clips::Find(name); };
  struct Case {
    const char* what;
    std::function<void(sv::AudioDevice&, int)> cues;
  };
  const Case cases[] = {
      {"an explosion", [&](sv::AudioDevice& d, int f) { if (f == 0) d.PlayOneShot(1, clip("explosion"), 1); }},
      {"music, shots over it, a pick-up, the music stopped",
       [&](sv::AudioDevice& d, int f) {
         if (f == 0) d.Play(2, clip("bgm1"), true, 1);
         // Frames 3, 12, 21 and so on up to 111, so the shots at 102 and 111 come after the music
         // has stopped at 100.
         if (f % 9 == 3) d.PlayOneShot(3, clip("shoot"), 0.8f);
         if (f == 40) d.PlayOneShot(4, clip("getitem"), 1);
         if (f == 100) d.Stop(2);
       }},
      {"the laser's hum looping, then the warning",
       [&](sv::AudioDevice& d, int f) {
         if (f == 0) d.Play(5, clip("laser"), true, 0.6f);
         if (f == 30) d.PlayOneShot(6, clip("warning"), 1);
       }},
  };
  for (const Case& c : cases) {
    auto theirs = Hear<sv::OpenAlDevice>(library, c.cues, 120);
    auto ours = Hear<sv::SdlAudioDevice>(library, c.cues, 120);
    ASSERT_EQ(theirs.size(), ours.size());
    double loud = 0;
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      loud = std::max(loud, std::fabs(double(theirs[i])));
      // The subtraction is done in int, so even opposite extremes, 65535 apart, don't overflow.
      worst = std::max(worst, std::abs(theirs[i] - ours[i]));
    }
    // Without this, two silent devices would agree perfectly and pass.
    EXPECT_GT(loud, 3000) << c.what;
    // OpenAL Soft adds a least bit or two of noise (dither); nothing else differs.
    EXPECT_LE(worst, 3) << c.what;
  }
}

}  // namespace
}  // namespace svtest
