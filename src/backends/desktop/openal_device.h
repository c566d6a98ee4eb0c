// The desktop's sound: the game's clips played through OpenAL.
//
// One AL source per SoundSource plays what Play starts; PlayOneShot sounds
// on extra voices, a few per source, so effects overlap without the number
// of voices ever growing past a fixed bound. Without a sound card the device
// stays silent: it says so once in the log and every call does nothing.
// Only one OpenAlDevice exists at a time (it owns the current AL context).
//
// The sound library is made after the game has started: effects are
// rendered whole (they are short) and uploaded, and for each music track
// only its start is prepared; the track itself is made while it plays and
// streamed through a few small buffers. This work runs on a worker thread,
// or a slice per Pump where there are no threads. A clip asked for before
// it is ready plays as soon as it is, and is made next: a Play waits in
// place of what the source played, a one-shot waits once per source and
// clip, Stop forgets what waits; nothing else is held up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "synth/pcm.h"
#include "synth/sound_work.h"

namespace sv {

class OpenAlDevice : public AudioDevice {
 public:
  using WorkMode = synth::SoundWork::Mode;

  // The system's output (the default one, or the one named).
  static std::unique_ptr<OpenAlDevice> OpenOutput(const char* deviceName = nullptr);
  // The same, opened only by Open(): a game can start before its sound. Until
  // then what it asks for waits, as for a clip not made yet.
  static std::unique_ptr<OpenAlDevice> OutputToOpen(const char* deviceName = nullptr);
  // A device that mixes into memory instead of a sound card: 16-bit stereo
  // at `rate`, read with Render. For tests.
  static std::unique_ptr<OpenAlDevice> OpenLoopback(int rate = 44100);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  // Opens a device made by OutputToOpen; nothing for any other.
  void Open();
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
  // Loopback devices only: mixes the next `frames` stereo frames into `out`.
  bool Render(int16_t* out, int frames);
  // AL sources made so far; never more than kMaxVoices.
  int voiceCount() const;

  static constexpr int kMaxVoices = 48;
  static constexpr int kOneShotsPerSource = 6;
  static constexpr float kMusicGain = 0.7f;
  // Work done per Pump without a worker thread: about 2 ms on our machines.
  static constexpr size_t kSliceBudget = 300000;

  void Play(int source, ClipId clip, bool loop, float volume) override;
  void PlayOneShot(int source, ClipId clip, float volume) override;
  void Stop(int source) override;
  bool IsPlaying(int source) const override;
  void SetPaused(bool paused) override;
  void Pump() override;

 private:
  struct State;
  explicit OpenAlDevice(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace sv
