/*
 * Produces a track as 16-bit frames on demand. Read cuts a request into pieces that cross neither
 * the chunk size nor the end of a pass; MixChunk sums the channels and adds the echo, and ToInt16
 * converts the mix. Between passes the channels are moved on and BeginPass resets the position and
 * the echo line. MixChunk finds its place from pos_, so Read advances it only afterwards.
 */
#include "synth/track_stream.h"

#include <algorithm>

namespace sv::synth {

TrackStream::TrackStream(std::shared_ptr<const TrackDef> track, std::shared_ptr<const TrackStart> start,
                         bool repeat)
    : track_(std::move(track)), start_(std::move(start)), repeat_(repeat) {
  const TrackDef& t = *track_;
  frames_ = TrackFrames(t);
  delay_ = EchoDelayFrames(t);
  sends_ = t.echo.volume > 0;
  echo_ = EchoHeard(t);
  mix_.resize(kChunk);
  if (sends_) {
    send_.resize(kChunk);
    chan_.resize(kChunk);
  }
  if (echo_) ring_.assign(delay_, 0.0f);
  if (t.loop && start_) {
    channels_ = start_->channels;
  } else {
    for (size_t c = 0; c < t.channels.size(); ++c) channels_.emplace_back(track_, c);
  }
  BeginPass();
  // An empty track ends at once; with repeat set, Read would otherwise start new passes forever
  // without producing a frame.
  ended_ = frames_ == 0;
}

void TrackStream::BeginPass() {
  pos_ = 0;
  // Every pass of a loop starts from the same echo state, as every repeat of
  // the whole render's clip does; a track that ends starts from silence.
  if (track_->loop && start_ && start_->echo) {
    line_ = start_->echo;
  } else if (echo_) {
    line_.emplace(*track_);
  }
}

void TrackStream::MixChunk(size_t n) {
  const TrackDef& t = *track_;
  std::fill_n(mix_.begin(), n, 0.0f);
  if (sends_) std::fill_n(send_.begin(), n, 0.0f);
  for (size_t c = 0; c < channels_.size(); ++c) {
    const float echo = t.channels[c].echo;
    if (!sends_ || echo <= 0) {
      channels_[c].Mix(mix_.data(), n);
      continue;
    }
    std::fill_n(chan_.begin(), n, 0.0f);
    channels_[c].Mix(chan_.data(), n);
    for (size_t i = 0; i < n; ++i) {
      mix_[i] += chan_[i];
      send_[i] += chan_[i] * echo;
    }
  }
  if (!echo_) return;
  const bool wraps = t.loop && start_ && start_->echo;
  for (size_t i = 0; i < n; ++i) {
    const size_t p = pos_ + i;
    float& slot = ring_[p % delay_];
    // The slot is read before it is overwritten: with a delay of 1000, frame 2500 finds the value
    // of frame 1500 in slot 500.
    float back = slot, wet = slot;
    // Early in a pass the ring still holds the previous pass, so the prepared tails, or silence,
    // stand in for it.
    if (p < delay_) {
      back = wraps ? start_->backTail[p] : 0.0f;
      wet = wraps ? start_->heardTail()[p] : 0.0f;
    }
    slot = line_->Next(send_[i], back);
    mix_[i] += wet * t.echo.volume;
  }
}

size_t TrackStream::Read(int16_t* out, size_t frames) {
  size_t done = 0;
  while (done < frames && !ended_) {
    // Tested before mixing, so a read that takes exactly the last frames leaves ended_ false until
    // the next one.
    if (pos_ == frames_) {
      if (!repeat_) {
        ended_ = true;
        break;
      }
      for (auto& c : channels_) track_->loop ? c.NextPass() : c.Restart();
      BeginPass();
    }
    const size_t n = std::min({frames - done, frames_ - pos_, kChunk});
    MixChunk(n);
    ToInt16(mix_.data(), n, track_->volume, out + done);
    done += n;
    pos_ += n;
  }
  return done;
}

}  // namespace sv::synth
