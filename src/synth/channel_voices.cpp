/*
 * Turns a channel's notes into strikes, one for each layer of each positive frequency, and keeps a
 * list of the voices now sounding. Mix starts the strikes that fall in its block, adds every
 * sounding voice and drops the finished ones. Float sums depend on their order, so the list
 * follows strike order, not start time. For a loop, call AddTails, then PreRoll until it returns
 * true, before the first Mix, and NextPass at each loop's end; a track that ends uses Restart.
 */
#include "synth/channel_voices.h"

#include <algorithm>
#include <cmath>

namespace sv::synth {

ChannelVoices::ChannelVoices(std::shared_ptr<const TrackDef> track, size_t channel) : track_(std::move(track)) {
  const TrackDef& t = *track_;
  const Channel& ch = t.channels[channel];
  const Instrument& ins = t.instruments[ch.instrument];
  gain_ = ch.volume;
  frames_ = TrackFrames(t);
  auto strikes = std::make_shared<Strikes>();
  const double stepFrames = StepFrames(t);
  for (const Note& n : ch.notes) {
    size_t start = static_cast<size_t>(std::llround(n.step * stepFrames));
    float gate = static_cast<float>(n.length * stepFrames / kSampleRate);
    size_t limit = SIZE_MAX;
    if (t.loop) {
      // In a loop of 100 frames, a note at frame 130 starts at frame 30.
      start = frames_ > 0 ? start % frames_ : 0;
    } else {
      // In a track of 1000 frames, a note at 900 may sound for 100; one at 1000 or later gets 0
      // and is dropped below.
      limit = start < frames_ ? frames_ - start : 0;
    }
    if (limit == 0 || frames_ == 0) continue;
    for (float f : n.freqs) {
      if (f <= 0) continue;
      // The strike points at the layer inside the track, which track_ keeps alive.
      for (const auto& layer : ins.layers) strikes->list.push_back({start, f, gate, &layer, limit});
    }
  }
  strikes->byStart.resize(strikes->list.size());
  for (size_t i = 0; i < strikes->list.size(); ++i) strikes->byStart[i] = i;
  std::stable_sort(strikes->byStart.begin(), strikes->byStart.end(),
                   [&](size_t a, size_t b) { return strikes->list[a].start < strikes->list[b].start; });
  strikes_ = std::move(strikes);
}

VoiceRender ChannelVoices::Voice(const Strike& s) const { return VoiceRender(*s.layer, s.freq, s.gate, gain_, s.limit); }

void ChannelVoices::Insert(Sounding s) {
  // Of one strike the latest pass comes first: the whole render adds a voice
  // that wraps round the loop more than once in the order of its own frames.
  auto at = std::find_if(sounding_.begin(), sounding_.end(), [&](const Sounding& o) {
    return o.strike > s.strike || (o.strike == s.strike && o.pass < s.pass);
  });
  sounding_.insert(at, std::move(s));
}

void ChannelVoices::AddTails() {
  if (!track_->loop || frames_ == 0) return;
  const auto& list = strikes_->list;
  for (size_t i = 0; i < list.size(); ++i) {
    const Strike& s = list[i];
    // With a loop of 100 frames, a start at 80 and a voice of 250 frames, the end at 330 lies past
    // 100, 200 and 300: three tails, with 20, 120 and 220 frames to skip.
    VoiceRender v = Voice(s);
    // A voice started k passes before still rings at the start if it lasts past k loops.
    for (long k = 1; s.start + v.frames() > static_cast<size_t>(k) * frames_; ++k)
      Insert({i, pass_ - k, 0, static_cast<size_t>(k) * frames_ - s.start, v});
  }
}

bool ChannelVoices::PreRoll(size_t& budget) {
  float scratch[1024];
  for (auto& s : sounding_) {
    while (s.skip > 0) {
      // What is left to skip stays in each voice, so the next call goes on from here.
      if (budget == 0) return false;
      const size_t n = std::min({s.skip, sizeof scratch / sizeof scratch[0], budget});
      std::fill(scratch, scratch + n, 0.0f);
      // The output is thrown away; running the voice brings it to its state at the loop's start.
      s.voice.Mix(scratch, n);
      s.skip -= n;
      budget -= n;
    }
  }
  return true;
}

size_t ChannelVoices::Mix(float* dst, size_t n) {
  const auto& list = strikes_->list;
  const auto& byStart = strikes_->byStart;
  // The block does not wrap, so it has to stop at the end of the pass, where NextPass takes over.
  const size_t end = pos_ + n;
  while (next_ < byStart.size() && list[byStart[next_]].start < end) {
    const size_t i = byStart[next_++];
    Insert({i, pass_, list[i].start, 0, Voice(list[i])});
  }
  size_t work = 0;
  for (auto& s : sounding_) {
    // With pos_ at 1000, a voice beginning at 1100 is added from offset 100 of the block.
    const size_t at = s.begin > pos_ ? s.begin - pos_ : 0;
    const size_t k = std::min(n - at, s.voice.left());
    s.voice.Mix(dst + at, k);
    work += k;
  }
  std::erase_if(sounding_, [](const Sounding& s) { return s.voice.left() == 0; });
  pos_ = end;
  return work;
}

void ChannelVoices::NextPass() {
  ++pass_;
  next_ = 0;
  pos_ = 0;
  // These frames belonged to the pass just ended; left as they were, a ringing voice would pause
  // until its old start came round.
  for (auto& s : sounding_) s.begin = 0;
}

void ChannelVoices::Restart() {
  sounding_.clear();
  ++pass_;
  next_ = 0;
  pos_ = 0;
}

}  // namespace sv::synth
