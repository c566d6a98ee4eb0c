// The browser's sound (and the yardstick our own mixer is held to): the
// game's clips played through OpenAL. What the game sees is VoicePoolDevice;
// here each voice is an AL source, effects are uploaded as AL buffers and a
// music track is streamed through a few small buffers (MusicQueue).
// Only one OpenAlDevice exists at a time (it owns the current AL context).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "backends/desktop/voice_pool_device.h"

namespace sv {

class OpenAlDevice : public desktop::VoicePoolDevice {
 public:
  // The system's output (the default one, or the one named).
  static std::unique_ptr<OpenAlDevice> OpenOutput(const char* deviceName = nullptr);
  // The same, opened only by Open(): a game can start before its sound. Until
  // then what it asks for waits, as for a clip not made yet.
  static std::unique_ptr<OpenAlDevice> OutputToOpen(const char* deviceName = nullptr);
  // A device that mixes into memory instead of a sound card: 16-bit stereo
  // at `rate`, read with Render. For tests.
  static std::unique_ptr<OpenAlDevice> OpenLoopback(int rate = 44100);
  ~OpenAlDevice() override;

  // Opens a device made by OutputToOpen; nothing for any other.
  void Open();
  // Loopback devices only: mixes the next `frames` stereo frames into `out`.
  bool Render(int16_t* out, int frames);

 private:
  struct State;
  OpenAlDevice();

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
