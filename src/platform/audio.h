// Sound clips by name, a sound source per object, and the device behind them.
#pragma once
#include <string>
#include <string_view>
#include "platform/object.h"

namespace sv {

using ClipId = int;
constexpr ClipId kNoClip = -1;

namespace Clips {
ClipId Find(std::string_view name);  // registers unknown names, so data may name clips
const std::string& Name(ClipId id);
int count();
void Clear();
// Moves on with every Clear: ids looked up before may name other clips now.
int generation();
}  // namespace Clips

// What a backend does with sound. The headless one records what it was asked.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(int source, ClipId clip, bool loop, float volume) = 0;      // replaces
  virtual void PlayOneShot(int source, ClipId clip, float volume) = 0;          // overlaps
  virtual void Stop(int source) = 0;                                            // all voices
  virtual bool IsPlaying(int source) const = 0;
  virtual void SetPaused(bool) {}
  virtual void Pump() {}  // once per frame
};

namespace Audio {
void SetDevice(AudioDevice* device);  // not owned; null: the recording device
AudioDevice& device();
// What was asked of the audio since the last ClearRecord (any device): plays
// and one-shots per clip name; how often sources were stopped.
int playCount(std::string_view clip);
int stopCount();
void ClearRecord();
}  // namespace Audio

class SoundSource : public Component {
 public:
  SoundSource();
  ~SoundSource() override;
  ClipId clip = kNoClip;
  bool loop = false;
  float volume = 1;
  void Play();                       // the clip, from its beginning
  void PlayOneShot(ClipId c);        // once, over whatever plays
  void Stop();
  bool isPlaying() const;
  int id() const { return id_; }

 private:
  int id_;
};

}  // namespace sv
