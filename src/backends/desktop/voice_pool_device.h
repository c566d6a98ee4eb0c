// What both of our sound devices do the same way, whatever plays the sound
// (OpenAL, or our own mixer): the game's sources on a fixed pool of voices,
// the clips taken, the sound library made in the background, and what waits
// for a clip not made yet.
//
// One voice per SoundSource plays what Play starts; PlayOneShot sounds on
// extra voices, a few per source, so effects overlap without the number of
// voices ever growing past kMaxVoices. Without a sound card the device stays
// silent: it says so once in the log and every call does nothing.
//
// The sound library is made after the game has started: effects are
// rendered whole (they are short) and handed to the device, and for each
// music track only its start is prepared; the device makes the track itself
// while it plays. This work runs on a worker thread, or a slice per Pump
// where there are no threads. A clip asked for before it is ready plays as
// soon as it is, and is made next: a Play waits in place of what the source
// played, a one-shot waits once per source and clip, Stop forgets what
// waits; nothing else is held up.
//
// A device keeps the sound's side of each voice at the voice's number and
// does what differs through the hooks below.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/desktop/waiting_cues.h"
#include "platform/audio.h"
#include "synth/pcm.h"
#include "synth/sound_work.h"

namespace sv::synth {
struct TrackDef;
struct TrackStart;
}  // namespace sv::synth

namespace sv::desktop {

class VoicePoolDevice : public AudioDevice {
 public:
  using WorkMode = synth::SoundWork::Mode;

  static constexpr int kMaxVoices = 48;
  static constexpr int kOneShotsPerSource = 6;
  static constexpr float kMusicGain = 0.7f;
  // Work done per Pump without a worker thread: about 2 ms on our machines.
  static constexpr size_t kSliceBudget = 300000;

  VoicePoolDevice(const VoicePoolDevice&) = delete;
  VoicePoolDevice& operator=(const VoicePoolDevice&) = delete;

  // No device: never opened, or opened and none there.
  bool silent() const;
  // Clips by name, rendered whole, each reached through Clips::Find(name).
  // Returns how many were taken. Music clips ("bgm...") play a little
  // quieter than effects.
  int Upload(const std::map<std::string, synth::Pcm>& clips);
  // Reads the sound data of a resources folder and starts making it, in the
  // background (`mode`); problems in it become log lines. Nothing is made
  // when silent.
  void LoadSoundLibrary(const std::string& resourcesDir, WorkMode mode = WorkMode::Thread);
  // Every clip of the library made (or no library being made).
  bool libraryReady() const;
  // Voices made so far; never more than kMaxVoices.
  int voiceCount() const;

  void Play(int source, ClipId clip, bool loop, float volume) override;
  void PlayOneShot(int source, ClipId clip, float volume) override;
  void Stop(int source) override;
  bool IsPlaying(int source) const override;
  void SetPaused(bool paused) override;
  void Pump() override;

 protected:
  // The game's side of a voice.
  struct Voice {
    int owner = -1;        // the SoundSource id, -1 while free
    bool oneShot = false;
    uint64_t started = 0;  // order of starting, to pick the oldest to reuse
  };
  struct Track {
    std::shared_ptr<const synth::TrackDef> def;
    std::shared_ptr<const synth::TrackStart> start;  // null until prepared
  };

  VoicePoolDevice();
  ~VoicePoolDevice() override;

  // An output to be opened later, by the device's Open; `name` null for
  // the system's default. Until then what the game asks for waits.
  void AwaitOutput(const char* name);
  // The output is to be opened now: nothing waits for it.
  void OpenNow() { libraryDue_ = false; }
  // For Open: false when already opened (or tried).
  bool BeginOpen();
  // A device opened as it is made (a loopback).
  void MarkOpened() { opened_ = true; }
  // Open found no device: says so, and forgets what waited for one.
  void OpenFailed();
  // The output's name, or null for the default one.
  const char* outputName() const { return named_ ? outputName_.c_str() : nullptr; }
  // The worker stops before anything it makes for goes: first in a device's destructor.
  void StopWork() { work_.reset(); }

  bool paused() const { return paused_; }
  const std::vector<Voice>& voices() const { return voices_; }
  // Stops the voice and frees it.
  void Release(int voice);

 private:
  // The device, open and sounding.
  virtual bool HasOutput() const = 0;
  // Makes the sound's side of voice number voiceCount(); false when it cannot.
  virtual bool AddVoice() = 0;
  // The voice played to its end, so it may be taken for another sound.
  virtual bool Finished(int voice) const = 0;
  // Something of the voice's sound is still to be heard (paused with the game counts).
  virtual bool Sounding(int voice) const = 0;
  // Stops the voice's sound and lets go of it.
  virtual void Clear(int voice) = 0;
  virtual bool HasClip(ClipId clip) const = 0;
  // Starts a whole clip (HasClip) on a cleared voice, at `gain`.
  virtual void StartClip(int voice, ClipId clip, bool loop, float gain) = 0;
  // Starts streaming a prepared track on a cleared voice; false when it cannot.
  virtual bool StartTrack(int voice, ClipId clip, const Track& track, bool loop, float gain) = 0;
  // Takes a clip rendered whole, replacing one of the same id; false when it cannot.
  virtual bool TakeClip(const std::string& name, ClipId id, synth::Pcm&& pcm) = 0;
  // Once a frame, for a voice in use: false once it has finished.
  virtual bool PumpVoice(int voice) = 0;
  // Pauses or resumes the whole output.
  virtual void PauseOutput(bool paused) = 0;

  bool Ready(ClipId clip) const;
  bool MayCome(ClipId clip) const { return libraryDue_ || making_.count(clip) > 0; }
  void Prefer(ClipId clip);
  int MainVoice(int owner) const;
  int NewVoice();
  int Allocate(int owner, bool oneShot);
  void Start(int voice, ClipId clip, bool loop, float volume);
  void PlayMain(int source, ClipId clip, bool loop, float volume);
  void StartOneShot(int source, ClipId clip, float volume);
  bool Take(const std::string& name, ClipId id, synth::Pcm&& pcm);
  void Deliver(synth::SoundJob& job);
  void StartWaiting();

  std::string outputName_;
  bool named_ = false;
  bool opened_ = false;
  bool libraryDue_ = false;  // opened later, with a library: what is asked for meanwhile waits for it
  std::vector<Voice> voices_;
  std::unordered_map<ClipId, Track> tracks_;
  std::unordered_map<ClipId, float> clipGain_;
  std::unique_ptr<synth::SoundWork> work_;
  std::unordered_set<ClipId> making_;  // clips of the library not made yet
  int made_ = 0;
  std::chrono::steady_clock::time_point loadStart_;
  WaitingCues waiting_;
  uint64_t starts_ = 0;
  bool paused_ = false;
};

}  // namespace sv::desktop
