// Sound effects rendered from parameter sets: length, pitch, filters, loops.
#include <gtest/gtest.h>

#include "synth/effect.h"
#include "synth/pcm_measure.h"

namespace svtest {
namespace {

using sv::synth::EffectDef;
using sv::synth::RenderEffect;
using sv::synth::Shape;
using sv::synth::VoiceParams;

VoiceParams Tone(Shape shape, float freq, float hold) {
  VoiceParams v;
  v.shape = shape;
  v.freq = freq;
  v.hold = hold;
  return v;
}

EffectDef One(VoiceParams v) {
  EffectDef e;
  e.layers = {v};
  return e;
}

TEST(SynthEffect, LastsThroughAttackDecayHoldAndRelease) {
  VoiceParams v = Tone(Shape::Square, 440, 0.2f);
  v.env.attack = 0.05f;
  v.env.decay = 0.1f;
  v.env.sustain = 0.5f;
  v.env.release = 0.15f;
  v.delay = 0.1f;
  auto pcm = RenderEffect(One(v));
  EXPECT_EQ(pcm.rate, 44100);
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_NEAR(pcm.seconds(), 0.1 + 0.05 + 0.1 + 0.2 + 0.15, 0.001);
  // Silent during the delay, sounding once it has passed.
  EXPECT_EQ(Rms(pcm.samples, 0, 4400), 0);
  EXPECT_GT(Rms(pcm.samples, 44100 * 3 / 10, 44100 * 4 / 10), 0.2);
}

TEST(SynthEffect, PlaysAtItsFrequencyAndSlidesToTheEnd) {
  struct Case { Shape shape; float freq; };
  for (const Case& c : {Case{Shape::Sine, 440}, Case{Shape::Triangle, 220}, Case{Shape::Square, 330},
                        Case{Shape::Saw, 660}}) {
    auto pcm = RenderEffect(One(Tone(c.shape, c.freq, 1)));
    EXPECT_NEAR(CrossingsPerSecond(pcm.samples, 0, pcm.samples.size()), c.freq, c.freq * 0.02)
        << "shape " << int(c.shape);
  }
  VoiceParams slide = Tone(Shape::Sine, 400, 1);
  slide.slideSemitones = 12;  // up an octave over the whole sound
  auto pcm = RenderEffect(One(slide));
  EXPECT_NEAR(CrossingsPerSecond(pcm.samples, 0, 2205), 400, 40);
  EXPECT_NEAR(CrossingsPerSecond(pcm.samples, pcm.samples.size() - 2205, pcm.samples.size()), 800, 60);
}

TEST(SynthEffect, ArpeggioStepsThroughItsNotes) {
  VoiceParams v = Tone(Shape::Sine, 440, 1);
  v.arp = {0, 12};
  v.arpRate = 2;  // half a second each
  auto pcm = RenderEffect(One(v));
  EXPECT_NEAR(CrossingsPerSecond(pcm.samples, 0, 22050), 440, 10);
  EXPECT_NEAR(CrossingsPerSecond(pcm.samples, 22050, 44100), 880, 15);
}

TEST(SynthEffect, LowPassTakesTheEdgeOffAndHighPassTheBody) {
  auto plain = RenderEffect(One(Tone(Shape::Square, 220, 0.5f)));
  VoiceParams dark = Tone(Shape::Square, 220, 0.5f);
  dark.lowpass = 500;
  VoiceParams thin = Tone(Shape::Square, 220, 0.5f);
  thin.highpass = 3000;
  auto darkPcm = RenderEffect(One(dark));
  auto thinPcm = RenderEffect(One(thin));
  // A square's edges are its highs: the low-pass rounds them off.
  EXPECT_LT(LargestStep(darkPcm.samples), LargestStep(plain.samples) / 4);
  // Its fundamental carries most of its loudness: the high-pass takes it away.
  EXPECT_LT(Rms(thinPcm.samples), Rms(plain.samples) / 2);
}

TEST(SynthEffect, NarrowPulseCarriesNoOffset) {
  VoiceParams v = Tone(Shape::Square, 441, 0.5f);
  v.duty = 0.2f;
  v.volume = 0.5f;  // its peaks reach 0.8: below where loud sound is bent
  auto pcm = RenderEffect(One(v));
  double sum = 0;
  for (int16_t s : pcm.samples) sum += s;
  EXPECT_NEAR(sum / double(pcm.samples.size()) / 32768.0, 0, 0.005);
  EXPECT_GT(Rms(pcm.samples), 0.3);
}

TEST(SynthEffect, NoiseDependsOnlyOnItsSeed) {
  VoiceParams a = Tone(Shape::Noise, 20000, 0.1f);
  a.seed = 3;
  VoiceParams b = a;
  b.seed = 4;
  EXPECT_EQ(RenderEffect(One(a)).samples, RenderEffect(One(a)).samples);
  EXPECT_NE(RenderEffect(One(a)).samples, RenderEffect(One(b)).samples);
  EXPECT_GT(Rms(RenderEffect(One(a)).samples), 0.3);
}

TEST(SynthEffect, LoudLayersBendTowardFullScaleInsteadOfWrapping) {
  EffectDef e = One(Tone(Shape::Square, 100, 0.2f));
  e.layers.push_back(e.layers[0]);
  e.layers.push_back(e.layers[0]);  // three times full scale
  auto pcm = RenderEffect(e);
  EXPECT_GT(Peak(pcm.samples), 0.95);
  for (size_t i = 10; i < pcm.samples.size(); i += 1000) EXPECT_NE(pcm.samples[i], 0);
  // Where the square is high every sample stays high: nothing wrapped around.
  EXPECT_GT(pcm.samples[100], 30000);
}

TEST(SynthEffect, LoopCrossfadesItsEndIntoItsBeginning) {
  // A quarter cycle is left over at one second: cut there, the sine would
  // jump from its crest back to zero at every repeat.
  VoiceParams hum = Tone(Shape::Sine, 110.25f, 1.1f);
  EffectDef e = One(hum);
  e.loop = true;
  e.crossfade = 0.1f;
  auto pcm = RenderEffect(e);
  EXPECT_TRUE(pcm.loop);
  EXPECT_NEAR(pcm.seconds(), 1.0, 0.001);
  EXPECT_LE(SeamStep(pcm.samples), LargestStep(pcm.samples));

  EffectDef cut = e;
  cut.loop = false;
  auto raw = RenderEffect(cut);
  raw.samples.resize(pcm.samples.size());
  EXPECT_GT(SeamStep(raw.samples), 20 * LargestStep(pcm.samples));
}

}  // namespace
}  // namespace svtest
