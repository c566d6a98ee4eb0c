// Clip names, sound sources and the recording device used when no real one is set.
#include "platform/audio.h"

#include <unordered_map>
#include <vector>

#include "platform/name_table.h"

namespace sv {

namespace {
NameTable& CT() {
  static NameTable* t = new NameTable();
  return *t;
}

// Remembers what each source would be playing; enough for tests and the
// headless game.
class RecordingDevice : public AudioDevice {
 public:
  // Only the key's presence answers IsPlaying; the entry stays until Stop, even for a clip that
  // does not loop.
  void Play(int source, ClipId, bool loop, float) override { playing_[source] = loop; }
  void PlayOneShot(int, ClipId, float) override {}
  void Stop(int source) override { playing_.erase(source); }
  bool IsPlaying(int source) const override { return playing_.count(source) > 0; }

 private:
  std::unordered_map<int, bool> playing_;
};

RecordingDevice gRecorder;
// Null selects gRecorder in device().
AudioDevice* gDevice = nullptr;
int gNextSource = 1;
std::unordered_map<ClipId, int> gPlays;
int gStops = 0;
int gClipsGeneration = 0;
}  // namespace

namespace Clips {
ClipId Find(std::string_view name) { return CT().Add(name); }
const std::string& Name(ClipId id) { return CT().Name(id); }
int count() { return CT().size(); }
void Clear() {
  CT().Clear();
  // Lets holders of cached ids notice that they must look their names up again.
  ++gClipsGeneration;
}
int generation() { return gClipsGeneration; }
}  // namespace Clips

namespace Audio {
void SetDevice(AudioDevice* d) { gDevice = d; }
AudioDevice& device() { return gDevice ? *gDevice : gRecorder; }
int playCount(std::string_view clip) {
  // Looks up without registering, unlike Clips::Find, so asking about an unknown clip adds no
  // name.
  ClipId id = CT().Find(clip);
  if (id == NameTable::kNone) return 0;
  auto p = gPlays.find(id);
  return p == gPlays.end() ? 0 : p->second;
}
int stopCount() { return gStops; }
void ClearRecord() { gPlays.clear(); gStops = 0; }
}  // namespace Audio

// Ids count up from 1 and are not reused, so a device can key its voices by them.
SoundSource::SoundSource() : id_(gNextSource++) {}
// Goes straight to the device, so destroying a source does not raise stopCount().
SoundSource::~SoundSource() { Audio::device().Stop(id_); }

void SoundSource::Play() {
  if (clip == kNoClip) return;
  // Counted before the device is asked, so the record is the same with any device; a source
  // without a clip counts nothing.
  ++gPlays[clip];
  Audio::device().Play(id_, clip, loop, volume);
}
void SoundSource::PlayOneShot(ClipId c) {
  if (c == kNoClip) return;
  ++gPlays[c];
  Audio::device().PlayOneShot(id_, c, volume);
}
void SoundSource::Stop() {
  // Counts requests, even when nothing was playing.
  ++gStops;
  Audio::device().Stop(id_);
}
bool SoundSource::isPlaying() const { return Audio::device().IsPlaying(id_); }

}  // namespace sv
