// The desktop's sound: the game's clips mixed by our own Mixer and played
// through SDL's audio output. (The browser build plays them through OpenAL on
// Web Audio: OpenAlDevice, which behaves the same.) We mix ourselves because
// OpenAL Soft 1.19 keeps 7.6 MB for 256 voices in every context, whatever it
// is asked for; the game never sounds more than kMaxVoices.
//
// What the game sees is VoicePoolDevice; here each voice is one of the
// mixer's, effects are handed to the mixer whole, and a music track is made
// while it plays, a piece at a time, into a small queue the mixer plays from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/desktop/voice_pool_device.h"

namespace sv {

class SdlAudioDevice : public desktop::VoicePoolDevice {
 public:
  // The system's output (the default one, or the one named).
  static std::unique_ptr<SdlAudioDevice> OpenOutput(const char* deviceName = nullptr);
  // The same, opened only by Open(): a game can start before its sound. Until
  // then what it asks for waits, as for a clip not made yet.
  static std::unique_ptr<SdlAudioDevice> OutputToOpen(const char* deviceName = nullptr);
  // A device that mixes into memory instead of a sound card: 16-bit stereo
  // at `rate`, read with Render. For tests.
  static std::unique_ptr<SdlAudioDevice> OpenLoopback(int rate = 44100);
  ~SdlAudioDevice() override;

  // Opens a device made by OutputToOpen; nothing for any other.
  void Open();
  // Loopback devices only: mixes the next `frames` stereo frames into `out`.
  bool Render(int16_t* out, int frames);

  // A track is made and queued this many frames at a time (93 ms).
  static constexpr size_t kMusicPiece = 4096;
  // Frames the output asks the mixer for at a time (23 ms at 44100 Hz).
  static constexpr int kOutputFrames = 1024;

 private:
  struct State;
  SdlAudioDevice();

  bool HasOutput() const override;
  bool AddVoice() override;
  bool Finished(int voice) const override;
  bool Sounding(int voice) const override;
  void Clear(int voice) override;
  bool HasClip(ClipId clip) const override;
  void StartClip(int voice, ClipId clip, bool loop, float gain) override;
  bool StartTrack(int voice, ClipId clip, const Track& track, bool loop, float gain) override;
  bool TakeClip(const std::string& name, ClipId id, synth::Pcm&& pcm) override;
  bool PumpVoice(int voice) override;
  void PauseOutput(bool paused) override;

  std::unique_ptr<State> s_;
};

}  // namespace sv
