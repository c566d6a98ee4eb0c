/*
 * Mixes voices in blocks: Mix clears a float buffer, lets each playing voice add its samples, runs
 * the limiter over the sum and converts it to 16 bits. Clips and streams share one resampling
 * scheme, a 32.32 position advanced by a fixed step per output frame, with linear interpolation
 * between neighbours. Starting a voice first resets it through Silence, which is also where a
 * voice ends up when it has played out.
 */
#include "backends/desktop/mixer.h"

#include <algorithm>
#include <cmath>

namespace sv::desktop {

namespace {
constexpr int kBlock = 256;  // frames mixed at a time
constexpr uint64_t kOne = uint64_t{1} << 32;

// The low half of pos is the fraction of the way from a to b: with a = 100, b = 200 and a fraction
// of 0x80000000, t is 0.5 and the result 150.
float Between(int16_t a, int16_t b, uint64_t pos) {
  const uint32_t frac = static_cast<uint32_t>(pos);
  if (frac == 0) return a;  // at the clip's own rate every frame lands here: its samples exactly
  const float t = static_cast<float>(frac) * (1.0f / 4294967296.0f);
  return static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
}

// NaN and infinities become silence; clamp alone would let NaN through into the mix.
float Gain(float gain) { return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }
}  // namespace

Mixer::Mixer(int rate, int voices)
    : rate_(std::max(rate, 1)),
      voices_(static_cast<size_t>(std::max(voices, 0))),
      acc_(2 * kBlock),
      limiter_(rate_) {}

// A 22050 Hz clip on a 44100 Hz output gives 2^31, half a source frame per output frame. Both
// rates are at least 1, so the division is defined.
uint64_t Mixer::StepFor(int rate) const { return (static_cast<uint64_t>(std::max(rate, 1)) << 32) / rate_; }

void Mixer::PlayClip(int voice, std::shared_ptr<const MixClip> clip, bool loop, float gain) {
  if (!Valid(voice)) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  // Stopping comes before the check, so a clip that cannot be played still silences the voice.
  Stop(voice);
  if (!clip || clip->frames() == 0 || (clip->channels != 1 && clip->channels != 2)) return;
  v.step = StepFor(clip->rate);
  v.clip = std::move(clip);
  v.loop = loop;
  v.gain = Gain(gain);
  v.playing = true;
}

void Mixer::PlayStream(int voice, int rate, float gain) {
  if (!Valid(voice)) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  Stop(voice);
  // Silence keeps the ring, so only the voice's first stream has to allocate it.
  v.ring.resize(kStreamFrames);
  v.stream = true;
  v.step = StepFor(rate);
  v.gain = Gain(gain);
  v.playing = true;
}

void Mixer::Feed(int voice, const int16_t* frames, size_t count) {
  if (!Valid(voice)) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  if (!v.stream || v.ended) return;
  // Frames beyond the free room are dropped; StreamRoom tells the caller how many fit.
  count = std::min(count, kStreamFrames - v.queued);
  for (size_t i = 0; i < count; ++i) v.ring[(v.read + v.queued + i) % kStreamFrames] = frames[i];
  v.queued += count;
}

void Mixer::EndStream(int voice) {
  if (Valid(voice) && voices_[static_cast<size_t>(voice)].stream) voices_[static_cast<size_t>(voice)].ended = true;
}

size_t Mixer::StreamRoom(int voice) const {
  if (!Valid(voice)) return 0;
  const Voice& v = voices_[static_cast<size_t>(voice)];
  return v.stream && !v.ended ? kStreamFrames - v.queued : 0;
}

size_t Mixer::StreamQueued(int voice) const {
  return Valid(voice) && voices_[static_cast<size_t>(voice)].stream ? voices_[static_cast<size_t>(voice)].queued : 0;
}

void Mixer::Stop(int voice) {
  if (Valid(voice)) Silence(voices_[static_cast<size_t>(voice)]);
}

void Mixer::Silence(Voice& v) {
  std::vector<int16_t> ring = std::move(v.ring);  // a stream's ring is kept for the voice's next one
  // The reset also lets go of the voice's share of the clip.
  v = Voice{};
  v.ring = std::move(ring);
}

bool Mixer::Playing(int voice) const { return Valid(voice) && voices_[static_cast<size_t>(voice)].playing; }

const MixClip* Mixer::ClipOf(int voice) const {
  return Valid(voice) ? voices_[static_cast<size_t>(voice)].clip.get() : nullptr;
}

void Mixer::MixClipVoice(Voice& v, float* acc, int frames) {
  const MixClip& c = *v.clip;
  const size_t n = c.frames();
  const uint64_t end = static_cast<uint64_t>(n) << 32;
  const int16_t* s = c.samples.data();
  for (int f = 0; f < frames; ++f) {
    if (v.pos >= end) {
      if (!v.loop) {
        // This may free the clip that c and s point into, so nothing may touch them afterwards.
        Silence(v);
        return;
      }
      // The remainder keeps the fraction, so the loop stays in time: in a 100-frame clip, position
      // 100.25 becomes 0.25. It also copes with a step longer than the whole clip.
      v.pos %= end;
    }
    const size_t i = static_cast<size_t>(v.pos >> 32);
    // The last frame blends into the first when looping, otherwise into itself.
    const size_t next = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
    if (c.channels == 1) {
      const float x = Between(s[i], s[next], v.pos) * (v.gain * kCentre / 32768.0f);
      acc[2 * f] += x;
      acc[2 * f + 1] += x;
    } else {
      acc[2 * f] += Between(s[2 * i], s[2 * next], v.pos) * (v.gain / 32768.0f);
      acc[2 * f + 1] += Between(s[2 * i + 1], s[2 * next + 1], v.pos) * (v.gain / 32768.0f);
    }
    v.pos += v.step;
  }
}

// The stream's position counts from the oldest frame still queued. With
// nothing queued (the game stalled past what was fed) it waits, silent,
// and goes on from where it stood once fed again.
void Mixer::MixStreamVoice(Voice& v, float* acc, int frames) {
  for (int f = 0; f < frames; ++f) {
    if (v.queued == 0) {
      // A stream not yet ended keeps its voice and position while it waits for more.
      if (v.ended) Silence(v);
      return;
    }
    const int16_t a = v.ring[v.read];
    const int16_t b = v.queued > 1 ? v.ring[(v.read + 1) % kStreamFrames] : a;
    const float x = Between(a, b, v.pos) * (v.gain * kCentre / 32768.0f);
    acc[2 * f] += x;
    acc[2 * f + 1] += x;
    v.pos += v.step;
    // Drops the frames now passed: at position 0.75 with a step of 1.5, pos reaches 2.25, two
    // frames leave the ring and 0.25 remains.
    while (v.pos >= kOne && v.queued > 0) {
      v.pos -= kOne;
      v.read = (v.read + 1) % kStreamFrames;
      --v.queued;
    }
  }
}

void Mixer::Mix(int16_t* out, int frames) {
  // Returning before any voice is mixed leaves every position and queue where it stood.
  if (paused_) {
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), int16_t{0});
    return;
  }
  for (int done = 0; done < frames; done += kBlock) {
    // The last block may be shorter: 600 frames are mixed as 256, 256 and 88.
    const int n = std::min(kBlock, frames - done);
    std::fill(acc_.begin(), acc_.end(), 0.0f);
    for (Voice& v : voices_) {
      if (!v.playing) continue;
      if (v.stream) MixStreamVoice(v, acc_.data(), n);
      else MixClipVoice(v, acc_.data(), n);
    }
    limiter_.Process(acc_.data(), n);
    int16_t* o = out + 2 * static_cast<size_t>(done);
    // Full scale, 1.0, would become 32768, one more than int16_t holds, hence the upper bound of
    // 32767.
    for (int i = 0; i < 2 * n; ++i)
      o[i] = static_cast<int16_t>(std::lrint(std::clamp(acc_[static_cast<size_t>(i)] * 32768.0f, -32768.0f, 32767.0f)));
  }
}

}  // namespace sv::desktop
