/*
 * Makes one voice in short blocks and adds it to a mix. The constructor resolves the settings and
 * picks the NextBlock for the shape; Mix hands out buf_ and calls for another block once it is
 * used up. Block borders count from the voice's own start, not from the request, so the samples
 * don't depend on how the calls are split. RenderVoice drives a voice to its end over a buffer.
 */
#include "synth/voice.h"

#include <algorithm>
#include <cmath>

#include "synth/pcm.h"

namespace sv::synth {

namespace {
constexpr float kRate = static_cast<float>(kSampleRate);
}  // namespace

float VoiceSeconds(const VoiceParams& p, float gate) {
  // With no sustain the sound is over once it has decayed, however long it is held.
  const Envelope& e = p.env;
  // With attack 0.01, decay 0.2 and no sustain, a gate of 1 second still gives 0.21 seconds.
  if (e.sustain <= 0 && gate > e.attack + e.decay) return e.attack + e.decay;
  return gate + e.release;
}

VoiceRender::VoiceRender(const VoiceParams& p, float freq, float gate, float gain, size_t maxFrames)
    : p_(&p), gate_(gate), osc_(p.seed) {
  total_ = VoiceSeconds(p, gate);
  // Rounded up to keep the last part of a frame; a frequency of 0 or less gives no frames, so Mix
  // adds nothing.
  frames_ = freq > 0 ? std::min(static_cast<size_t>(std::ceil(total_ * kRate)), maxFrames) : 0;
  useLp_ = p.lowpass > 0;
  sweepLp_ = useLp_ && p.lowpassEnd > 0 && p.lowpassEnd != p.lowpass;
  useHp_ = p.highpass > 0;
  if (useLp_) lp_.Set(p.lowpass, p.resonance, kRate);
  if (useHp_) hp_.Set(p.highpass, kRate);
  base_ = freq * std::exp2(p.transpose / 12);
  slideTime_ = p.slide > 0 ? p.slide : total_;
  filterTime_ = p.filterTime > 0 ? p.filterTime : total_;
  arp_ = !p.arp.empty() && p.arpRate > 0;
  pitchMoves_ = p.slideSemitones != 0 || arp_ || p.vibratoDepth > 0;
  amp_ = gain * p.volume;
  level_ = p.env.Level(0, gate) * amp_;
  step_ = base_ / kRate;
  switch (p.shape) {
    case Shape::Square: nextBlock_ = &VoiceRender::NextBlock<Shape::Square>; break;
    case Shape::Saw: nextBlock_ = &VoiceRender::NextBlock<Shape::Saw>; break;
    case Shape::Triangle: nextBlock_ = &VoiceRender::NextBlock<Shape::Triangle>; break;
    case Shape::Sine: nextBlock_ = &VoiceRender::NextBlock<Shape::Sine>; break;
    case Shape::Noise: nextBlock_ = &VoiceRender::NextBlock<Shape::Noise>; break;
  }
}

// Specialised by shape: the oscillator runs once per sample of every voice.
template <Shape S>
void VoiceRender::NextBlock() {
  const VoiceParams& p = *p_;
  const float t = static_cast<float>(block_) / kRate;
  if (pitchMoves_) {
    // Slide and arpeggio follow pt, which starts over, while vibrato follows t and runs on: with a
    // repeat of 0.5, t = 1.2 gives pt = 0.2.
    float pt = p.repeat > 0 ? std::fmod(t, p.repeat) : t;
    float semis = p.slideSemitones * std::min(pt / slideTime_, 1.0f);
    if (arp_) semis += p.arp[static_cast<size_t>(pt * p.arpRate) % p.arp.size()];
    if (p.vibratoDepth > 0) semis += p.vibratoDepth * SineCycle(t * p.vibratoRate);
    step_ = base_ * std::exp2(semis / 12) / kRate;
  }
  const float duty = p.duty + (p.dutyEnd - p.duty) * std::min(t / total_, 1.0f);
  if (sweepLp_) {
    float v = std::min(t / filterTime_, 1.0f);
    // The cutoff moves by equal ratios: from 4000 to 1000 Hz it passes 2000 halfway.
    lp_.Set(p.lowpass * std::pow(p.lowpassEnd / p.lowpass, v), p.resonance, kRate);
  }
  // The last block may be short: 40 frames make blocks of 16, 16 and 8.
  const size_t n = std::min(kBlock, frames_ - block_);
  // The level at the block's end becomes the start of the next ramp, so the volume has no jumps
  // between blocks.
  nextLevel_ = p.env.Level(static_cast<float>(block_ + n) / kRate, gate_) * amp_;
  dLevel_ = (nextLevel_ - level_) / static_cast<float>(n);
  // In stages, so each loop has one short dependency chain.
  for (size_t i = 0; i < n; ++i) buf_[i] = osc_.Next<S>(step_, duty);
  if (useLp_)
    for (size_t i = 0; i < n; ++i) buf_[i] = lp_.Process(buf_[i]);
  if (useHp_)
    for (size_t i = 0; i < n; ++i) buf_[i] = hp_.Process(buf_[i]);
  blockLen_ = n;
  inBlock_ = 0;
}

void VoiceRender::Mix(float* dst, size_t n) {
  // Besides stopping at the end, this keeps NextBlock from being called with no frames left, where
  // it would divide by zero.
  n = std::min(n, left());
  while (n > 0) {
    if (inBlock_ == blockLen_) {
      // Before the first block there is nothing to step past, and level_ keeps the constructor's
      // value.
      if (blockLen_ > 0) {
        block_ += blockLen_;
        level_ = nextLevel_;
      }
      (this->*nextBlock_)();
    }
    const size_t k = std::min(n, blockLen_ - inBlock_);
    const float* src = buf_ + inBlock_;
    const float level = level_, dLevel = dLevel_;
    // The ramp counts from the start of the block, so a block split over two calls continues at
    // the right level.
    const size_t first = inBlock_;
    for (size_t i = 0; i < k; ++i) dst[i] += src[i] * (level + dLevel * static_cast<float>(first + i));
    dst += k;
    n -= k;
    inBlock_ += k;
    made_ += k;
  }
}

void RenderVoice(const VoiceParams& p, float freq, float gate, float gain,
                 std::vector<float>& out, size_t start, bool wrap) {
  if (out.empty() || freq <= 0) return;
  const size_t size = out.size();
  size_t limit = SIZE_MAX;
  // Without wrapping the voice is cut at the buffer's end: start 900 of 1000 leaves 100 frames,
  // and a start past the end leaves none.
  if (!wrap) limit = start < size ? size - start : 0;
  VoiceRender voice(p, freq, gate, gain, limit);
  size_t idx = wrap ? start % size : start;
  while (voice.left() > 0) {
    // When wrapping, a voice longer than the buffer goes round again and adds onto itself.
    const size_t n = std::min(voice.left(), size - idx);
    voice.Mix(out.data() + idx, n);
    idx += n;
    if (idx == size) idx = 0;  // only reached when wrapping
  }
}

}  // namespace sv::synth
