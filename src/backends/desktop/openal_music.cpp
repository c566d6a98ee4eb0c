/*
 * Plays a track by cycling a fixed set of AL buffers through one source. The constructor fills and
 * queues them and starts the source; after that, Pump has to be called regularly to refill those
 * already played. Once the stream has no more to give, the queue drains and Pump returns false.
 */
#include "backends/desktop/openal_music.h"

namespace sv {

MusicQueue::MusicQueue(ALuint source, std::unique_ptr<synth::TrackStream> stream, bool paused)
    : source_(source), stream_(std::move(stream)), pcm_(kFrames) {
  alGetError();
  alGenBuffers(kBuffers, buffers_);
  if (alGetError() != AL_NO_ERROR) return;
  ok_ = true;
  alSourcei(source_, AL_LOOPING, AL_FALSE);  // the stream loops the track itself
  for (ALuint b : buffers_) {
    if (!Fill(b)) break;
    alSourceQueueBuffers(source_, 1, &b);
  }
  alSourcePlay(source_);
  if (paused) alSourcePause(source_);
}

MusicQueue::~MusicQueue() {
  // Stopping and detaching come first because OpenAL refuses to delete buffers still attached to a
  // source.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  if (ok_) alDeleteBuffers(kBuffers, buffers_);
}

bool MusicQueue::Fill(ALuint buffer) {
  const size_t got = stream_->Read(pcm_.data(), pcm_.size());
  if (got == 0) return false;
  alBufferData(buffer, AL_FORMAT_MONO16, pcm_.data(), static_cast<ALsizei>(got * sizeof(int16_t)),
               synth::kSampleRate);
  return true;
}

bool MusicQueue::Pump(bool paused) {
  if (!ok_) return false;
  ALint played = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
  for (; played > 0; --played) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    // A buffer that gets no data stays off the queue, which is how the queue empties at the end.
    if (Fill(b)) alSourceQueueBuffers(source_, 1, &b);
  }
  ALint queued = 0, state = AL_STOPPED;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A source that ran through its queue before this call has stopped by itself and needs starting
  // again.
  if (state == AL_STOPPED && queued > 0 && !paused) alSourcePlay(source_);
  return queued > 0;
}

bool MusicQueue::sounding() const {
  if (!ok_) return false;
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  return queued > 0 || !stream_->ended();
}

}  // namespace sv
