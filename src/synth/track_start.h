// How a music track sounds at its start, made once per track: a loop begins
// with its last notes still ringing and the repeats of its last bars in the
// echo, exactly as the whole-track render wraps them round. Every stream of
// the track starts from here.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "synth/channel_voices.h"
#include "synth/echo_line.h"
#include "synth/music.h"
#include "synth/sound_job.h"

namespace sv::synth {

struct TrackStart {
  std::vector<ChannelVoices> channels;  // tails of the end already sounding
  // The echo of a loop, for the first `delay` frames of every pass: what
  // feeds back (the line's end after one time round) and what is heard (its
  // end after two; none kept when it is the same), and the line's tone
  // filter after one time round.
  std::vector<float> backTail, wetTail;
  const std::vector<float>& heardTail() const { return wetTail.empty() ? backTail : wetTail; }
  std::optional<EchoLine> echo;
};

// Whether the track's echo is heard: on, with a delay shorter than the track.
bool EchoHeard(const TrackDef& t);

class TrackStartJob : public SoundJob {
 public:
  explicit TrackStartJob(std::shared_ptr<const TrackDef> track);
  bool Step(size_t& budget) override;
  const std::shared_ptr<const TrackDef>& track() const { return track_; }
  // Once Step has returned true.
  std::shared_ptr<const TrackStart> Take() { return std::move(start_); }

 private:
  enum class Phase { Tails, FirstRound, SecondRound, Done };
  // Sums the echo sends of the next `n` frames into send_; returns the voice frames made.
  size_t Send(std::vector<ChannelVoices>& voices, size_t n);
  void BeginRound();

  std::shared_ptr<const TrackDef> track_;
  std::shared_ptr<TrackStart> start_;
  Phase phase_ = Phase::Tails;
  size_t frames_ = 0, delay_ = 0, pos_ = 0;
  std::vector<size_t> echoChannels_;  // indices of the channels that send to the echo
  std::vector<ChannelVoices> voices_;  // the echo channels, going round
  std::vector<float> send_, chan_;
  // First round: the line from silence. Second round: the line as the
  // whole render's second time round, beside the first round's line again;
  // once both agree for a whole delay with the same filter state, the rest
  // of the round agrees too and the end is known.
  std::optional<EchoLine> line_, first_;
  std::vector<float> ring_, firstRing_;
  size_t agreeing_ = 0;
};

}  // namespace sv::synth
