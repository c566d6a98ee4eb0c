/*
 * Works out the state in which a looping track begins: voices still ringing from its end and what
 * its echo line holds. Step is a state machine: Tails pre-rolls the channels, FirstRound runs one
 * pass of echo sends through a line from silence, and SecondRound runs the pass again with the
 * first one's end fed in. Position, rings and filters persist between calls, so work can stop
 * after a chunk and resume there. Without a loop or a heard echo it finishes after Tails.
 */
#include "synth/track_start.h"

#include <algorithm>
#include <cstring>

namespace sv::synth {

namespace {
constexpr size_t kChunk = 4096;

// Compares bits rather than values, so 0.0 and -0.0 count as different: the shortcut in
// SecondRound needs exact equality.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// The limits on the delay also protect the ring arithmetic: a delay of 0 would break `pos_ %
// delay_`, and one longer than the track would make `frames_ - delay_` wrap below zero.
bool EchoHeard(const TrackDef& t) {
  const size_t delay = EchoDelayFrames(t);
  return t.echo.volume > 0 && delay > 0 && delay < TrackFrames(t);
}

TrackStartJob::TrackStartJob(std::shared_ptr<const TrackDef> track)
    : track_(std::move(track)), start_(std::make_shared<TrackStart>()) {
  const TrackDef& t = *track_;
  frames_ = TrackFrames(t);
  delay_ = EchoDelayFrames(t);
  for (size_t c = 0; c < t.channels.size(); ++c) {
    start_->channels.emplace_back(track_, c);
    start_->channels.back().AddTails();
    if (t.echo.volume > 0 && t.channels[c].echo > 0) echoChannels_.push_back(c);
  }
}

size_t TrackStartJob::Send(std::vector<ChannelVoices>& voices, size_t n) {
  const TrackDef& t = *track_;
  std::fill_n(send_.begin(), n, 0.0f);
  size_t work = 0;
  for (size_t k = 0; k < echoChannels_.size(); ++k) {
    std::fill_n(chan_.begin(), n, 0.0f);
    work += voices[k].Mix(chan_.data(), n);
    const float echo = t.channels[echoChannels_[k]].echo;
    for (size_t i = 0; i < n; ++i) send_[i] += chan_[i] * echo;
  }
  return work;
}

void TrackStartJob::BeginRound() {
  voices_.clear();
  // These are copies, so going round leaves the channels in start_ at the beginning of the loop,
  // where streams pick them up.
  for (size_t c : echoChannels_) voices_.push_back(start_->channels[c]);
  pos_ = 0;
}

bool TrackStartJob::Step(size_t& budget) {
  const TrackDef& t = *track_;
  size_t work = 0;
  while (phase_ != Phase::Done && (work < budget || work == 0)) {
    switch (phase_) {
      case Phase::Tails: {
        size_t left = std::max<size_t>(budget - std::min(work, budget), 1);
        const size_t before = left;
        bool done = true;
        // PreRoll stands before `done` so that it runs for every channel; the other way round, one
        // unfinished channel would skip those after it.
        for (auto& c : start_->channels) done = c.PreRoll(left) && done;
        work += before - left;
        if (!done) break;
        // A track that ends starts from silence, and only a heard echo of a
        // loop carries anything round.
        if (!t.loop || !EchoHeard(t)) {
          phase_ = Phase::Done;
          break;
        }
        send_.assign(kChunk, 0.0f);
        chan_.assign(kChunk, 0.0f);
        line_.emplace(t);
        ring_.assign(delay_, 0.0f);
        BeginRound();
        phase_ = Phase::FirstRound;
        break;
      }
      case Phase::FirstRound: {
        const size_t n = std::min(kChunk, frames_ - pos_);
        work += Send(voices_, n) + n;
        for (size_t i = 0; i < n; ++i, ++pos_) {
          float& slot = ring_[pos_ % delay_];
          slot = line_->Next(send_[i], pos_ >= delay_ ? slot : 0.0f);
        }
        if (pos_ < frames_) break;
        start_->backTail.resize(delay_);
        // Unrolls the ring oldest first. With 10 frames and a delay of 4, frames 6 to 9 are read
        // from slots 2, 3, 0, 1.
        for (size_t k = 0; k < delay_; ++k) start_->backTail[k] = ring_[(frames_ - delay_ + k) % delay_];
        start_->echo = line_;  // the tone filter as it is after one time round
        // Replays the first round from silence beside the second, so the two can be compared
        // without storing a whole pass.
        first_.emplace(t);
        firstRing_.assign(delay_, 0.0f);
        agreeing_ = 0;
        BeginRound();
        phase_ = Phase::SecondRound;
        break;
      }
      case Phase::SecondRound: {
        const size_t n = std::min(kChunk, frames_ - pos_);
        work += Send(voices_, n) + n;
        bool settled = false;
        for (size_t i = 0; i < n && !settled; ++i, ++pos_) {
          const size_t at = pos_ % delay_;
          const bool wrapped = pos_ < delay_;
          const float v = line_->Next(send_[i], wrapped ? start_->backTail[pos_] : ring_[at]);
          const float w = first_->Next(send_[i], wrapped ? 0.0f : firstRing_[at]);
          ring_[at] = v;
          firstRing_[at] = w;
          agreeing_ = SameBits(v, w) ? agreeing_ + 1 : 0;
          settled = agreeing_ >= delay_ && line_->tone.SameState(first_->tone);
        }
        // If the rounds settled, wetTail stays empty and heardTail() gives backTail instead.
        if (!settled && pos_ == frames_) {
          start_->wetTail.resize(delay_);
          for (size_t k = 0; k < delay_; ++k) start_->wetTail[k] = ring_[(frames_ - delay_ + k) % delay_];
        } else if (!settled) {
          break;
        }
        voices_.clear();
        send_ = {};
        chan_ = {};
        ring_ = {};
        firstRing_ = {};
        phase_ = Phase::Done;
        break;
      }
      case Phase::Done: break;
    }
  }
  // A chunk can overshoot the budget, so the amount taken off is capped to keep the unsigned value
  // from wrapping.
  budget -= std::min(work, budget);
  return phase_ == Phase::Done;
}

}  // namespace sv::synth
