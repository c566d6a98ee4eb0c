/*
 * Mixes a TrackDef down to 16-bit samples. RenderTrack sizes the buffers with TrackFrames, has
 * RenderChannel add each channel's notes, lets AddEcho add the delayed repeats, and hands the
 * float sum to ToInt16 with the track's volume. Step positions go through StepFrames, so notes,
 * echo delay and track length share one time grid.
 */
#include "synth/music.h"

#include <algorithm>
#include <cmath>

#include "synth/echo_line.h"

namespace sv::synth {

// Stays fractional: at tempo 120 with 4 steps a beat it is 44100 * 60 / 480 = 5512.5 frames.
double StepFrames(const TrackDef& t) { return kSampleRate * 60.0 / (t.tempo * t.stepsPerBeat); }

namespace {
float LongestRelease(const TrackDef& t) {
  float r = 0;
  for (const auto& ins : t.instruments)
    for (const auto& l : ins.layers) r = std::max(r, l.env.release);
  return r;
}
}  // namespace

size_t TrackFrames(const TrackDef& t) {
  if (t.totalSteps <= 0 || t.tempo <= 0 || t.stepsPerBeat <= 0) return 0;
  size_t frames = static_cast<size_t>(std::llround(t.totalSteps * StepFrames(t)));
  if (!t.loop) frames += static_cast<size_t>(std::ceil(LongestRelease(t) * kSampleRate));
  return frames;
}

size_t EchoDelayFrames(const TrackDef& t) {
  return static_cast<size_t>(std::llround(t.echo.steps * StepFrames(t)));
}

namespace {

void RenderChannel(const TrackDef& t, const Channel& ch, float gain, std::vector<float>& out) {
  const Instrument& ins = t.instruments[ch.instrument];
  const double stepFrames = StepFrames(t);
  for (const Note& n : ch.notes) {
    // Rounded from the product, not summed step by step, so the error stays within half a frame:
    // at 5512.5 frames a step, step 3 starts at 16538, where three rounded steps would give 16539.
    size_t start = static_cast<size_t>(std::llround(n.step * stepFrames));
    float gate = static_cast<float>(n.length * stepFrames / kSampleRate);
    for (float f : n.freqs)
      for (const auto& layer : ins.layers) RenderVoice(layer, f, gate, gain, out, start, t.loop);
  }
}

// Feedback delay over the echo sends. On a loop it runs round twice, so the
// repeats of the last bars are already sounding when the track starts over.
void AddEcho(const TrackDef& t, const std::vector<float>& send, std::vector<float>& mix) {
  const size_t n = send.size();
  const size_t delay = EchoDelayFrames(t);
  // Past this check the delay is shorter than the buffer, which keeps `n - delay + i` inside the
  // line.
  if (delay == 0 || delay >= n) return;
  std::vector<float> line(n, 0.0f);
  EchoLine echo(t);
  const int passes = t.loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      // In a loop's first pass the wrapped reads find zeros; in the second they find the tail of
      // the first.
      float back = i >= delay ? line[i - delay] : (t.loop ? line[n - delay + i] : 0.0f);
      line[i] = echo.Next(send[i], back);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    float wet = i >= delay ? line[i - delay] : (t.loop ? line[n - delay + i] : 0.0f);
    mix[i] += wet * t.echo.volume;
  }
}
}  // namespace

Pcm RenderTrack(const TrackDef& t) {
  Pcm pcm;
  pcm.channels = 1;
  pcm.loop = t.loop;
  if (t.totalSteps <= 0 || t.tempo <= 0 || t.stepsPerBeat <= 0) return pcm;

  const size_t frames = TrackFrames(t);
  std::vector<float> mix(frames, 0.0f);
  const bool echo = t.echo.volume > 0;
  std::vector<float> send(echo ? frames : 0, 0.0f);
  std::vector<float> channel;

  for (const Channel& ch : t.channels) {
    if (!echo || ch.echo <= 0) {
      RenderChannel(t, ch, ch.volume, mix);
      continue;
    }
    // A channel that feeds the echo is rendered on its own, then sent to both.
    channel.assign(frames, 0.0f);
    RenderChannel(t, ch, ch.volume, channel);
    for (size_t i = 0; i < frames; ++i) {
      mix[i] += channel[i];
      send[i] += channel[i] * ch.echo;
    }
  }
  if (echo) AddEcho(t, send, mix);
  pcm.samples = ToInt16(mix, t.volume);
  return pcm;
}

}  // namespace sv::synth
