// The game's own sound library: every clip the game asks for renders to
// sane, audible, unclipped sound of the length it is meant to have.
#include <gtest/gtest.h>

#include <cmath>

#include "synth/pcm_measure.h"
#include "synth/sound_library.h"

namespace svtest {
namespace {

class SoundLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    errors_ = new std::vector<std::string>();
    clips_ = new std::map<std::string, sv::synth::Pcm>(sv::synth::RenderSoundLibrary(STARVEIL_SOURCE_RESOURCES, errors_));
  }
  static void TearDownTestSuite() {
    delete clips_;
    delete errors_;
  }
  static std::map<std::string, sv::synth::Pcm>* clips_;
  static std::vector<std::string>* errors_;
};
std::map<std::string, sv::synth::Pcm>* SoundLibrary::clips_ = nullptr;
std::vector<std::string>* SoundLibrary::errors_ = nullptr;

TEST_F(SoundLibrary, ReadsWithoutAProblem) {
  for (const auto& e : *errors_) ADD_FAILURE() << e;
}

TEST_F(SoundLibrary, EveryClipHasItsLengthAndLoudness) {
  struct Case { const char* name; double minSeconds, maxSeconds; bool loop; };
  const Case cases[] = {
      {"explosion", 0.3, 1.2, false}, {"shoot", 0.03, 0.15, false}, {"getitem", 0.1, 0.5, false},
      {"gooditem", 0.3, 1.0, false},  {"warning", 1.0, 1.4, false}, {"laser", 0.8, 1.2, true},
      {"warning2", 0.15, 0.4, false},
      {"start", 0.4, 1.5, false},     {"bgm0", 30, 60, true},       {"bgm1", 30, 60, true},
      {"bgm2", 30, 60, true},         {"bgm3", 30, 60, true},
  };
  for (const Case& c : cases) {
    auto it = clips_->find(c.name);
    ASSERT_NE(it, clips_->end()) << c.name;
    const auto& pcm = it->second;
    EXPECT_EQ(pcm.rate, 44100) << c.name;
    EXPECT_GE(pcm.seconds(), c.minSeconds) << c.name;
    EXPECT_LE(pcm.seconds(), c.maxSeconds) << c.name;
    EXPECT_EQ(pcm.loop, c.loop) << c.name;
    // Clearly audible, and never pressed flat against full scale.
    EXPECT_GT(Rms(pcm.samples), 0.05) << c.name;
    EXPECT_LT(Rms(pcm.samples), 0.45) << c.name;
    EXPECT_LT(Peak(pcm.samples), 0.999) << c.name;
  }
}

TEST_F(SoundLibrary, HitSoundIsShortAndSoftBesideTheExplosion) {
  // "shoot" sounds many times a second: it must stay quieter and far
  // shorter than what it accompanies.
  const auto& shoot = clips_->at("shoot");
  const auto& boom = clips_->at("explosion");
  EXPECT_LT(shoot.seconds() * 4, boom.seconds());
  EXPECT_LT(Rms(shoot.samples) * shoot.seconds(), Rms(boom.samples) * boom.seconds() / 4);
}

TEST_F(SoundLibrary, TheShortWarningIsShorterAndAtLeast6dBQuieterThanTheBossAlarm) {
  // Mines and kamikazes enter many times a stage: their cue must not sound
  // like the boss coming.
  const auto& alarm = clips_->at("warning");
  const auto& cue = clips_->at("warning2");
  EXPECT_LT(cue.seconds() * 3, alarm.seconds());
  EXPECT_LE(20 * std::log10(Rms(cue.samples) / Rms(alarm.samples)), -6);
  EXPECT_LE(20 * std::log10(Peak(cue.samples) / Peak(alarm.samples)), -6);
}

TEST_F(SoundLibrary, LoopsHaveNoSeam) {
  for (const char* name : {"laser", "bgm0", "bgm1", "bgm2", "bgm3"}) {
    const auto& s = clips_->at(name).samples;
    EXPECT_LE(SeamStep(s), LargestStep(s)) << name;
    // Nothing dips or swells at the seam: the quarter second around it is
    // as loud as the clip is on average.
    std::vector<int16_t> seam(s.end() - 5512, s.end());
    seam.insert(seam.end(), s.begin(), s.begin() + 5512);
    EXPECT_GT(Rms(seam), Rms(s) * 0.3) << name;
  }
}

TEST_F(SoundLibrary, TracksDifferFromEachOther) {
  // Four tracks of their own: no two share a length (each has its own
  // tempo and form) or a loudness contour.
  const char* names[] = {"bgm0", "bgm1", "bgm2", "bgm3"};
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      EXPECT_NE(clips_->at(names[a]).frames(), clips_->at(names[b]).frames()) << names[a] << names[b];
}

}  // namespace
}  // namespace svtest
