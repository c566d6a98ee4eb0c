// The desktop's sound: the rendered clips played through OpenAL.
//
// One AL source per SoundSource plays what Play starts; PlayOneShot sounds
// on extra voices, a few per source, so effects overlap without the number
// of voices ever growing past a fixed bound. Without a sound card the device
// stays silent: it says so once in the log and every call does nothing.
// Only one OpenAlDevice exists at a time (it owns the current AL context).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "synth/pcm.h"

namespace sv {

class OpenAlDevice : public AudioDevice {
 public:
  // The system's output (the default one, or the one named).
  static std::unique_ptr<OpenAlDevice> OpenOutput(const char* deviceName = nullptr);
  // A device that mixes into memory instead of a sound card: 16-bit stereo
  // at `rate`, read with Render. For tests.
  static std::unique_ptr<OpenAlDevice> OpenLoopback(int rate = 44100);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  bool silent() const;
  // Clips by name, each reached through Clips::Find(name). Returns how many
  // were taken. Music clips ("bgm...") play a little quieter than effects.
  int Upload(const std::map<std::string, synth::Pcm>& clips);
  // Renders the sound library of a resources folder and uploads it; problems
  // in the sound data become log lines. Nothing is rendered when silent.
  void LoadSoundLibrary(const std::string& resourcesDir);
  // Loopback devices only: mixes the next `frames` stereo frames into `out`.
  bool Render(int16_t* out, int frames);
  // AL sources made so far; never more than kMaxVoices.
  int voiceCount() const;

  static constexpr int kMaxVoices = 48;
  static constexpr int kOneShotsPerSource = 6;
  static constexpr float kMusicGain = 0.7f;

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
