// Clip names, sound sources and the recording device used when no real one is set.
#include "platform/audio.h"

#include <unordered_map>
#include <vector>

namespace sv {

namespace {
struct ClipTable {
  std::vector<std::string> names;
  std::unordered_map<std::string, ClipId> ids;
};
ClipTable& CT() {
  static ClipTable* t = new ClipTable();
  return *t;
}

// Remembers what each source would be playing; enough for tests and the
// headless game.
class RecordingDevice : public AudioDevice {
 public:
  void Play(int source, ClipId, bool loop, float) override { playing_[source] = loop; }
  void PlayOneShot(int, ClipId, float) override {}
  void Stop(int source) override { playing_.erase(source); }
  bool IsPlaying(int source) const override { return playing_.count(source) > 0; }

 private:
  std::unordered_map<int, bool> playing_;
};

RecordingDevice gRecorder;
AudioDevice* gDevice = nullptr;
int gNextSource = 1;
std::unordered_map<ClipId, int> gPlays;
int gStops = 0;
}  // namespace

namespace Clips {
ClipId Find(std::string_view name) {
  auto& t = CT();
  std::string n(name);
  if (auto it = t.ids.find(n); it != t.ids.end()) return it->second;
  ClipId id = static_cast<ClipId>(t.names.size());
  t.names.push_back(n);
  t.ids.emplace(n, id);
  return id;
}
const std::string& Name(ClipId id) {
  static const std::string none;
  auto& t = CT();
  return (id >= 0 && static_cast<size_t>(id) < t.names.size()) ? t.names[id] : none;
}
int count() { return static_cast<int>(CT().names.size()); }
void Clear() { CT() = ClipTable(); }
}  // namespace Clips

namespace Audio {
void SetDevice(AudioDevice* d) { gDevice = d; }
AudioDevice& device() { return gDevice ? *gDevice : gRecorder; }
int playCount(std::string_view clip) {
  auto it = CT().ids.find(std::string(clip));
  if (it == CT().ids.end()) return 0;
  auto p = gPlays.find(it->second);
  return p == gPlays.end() ? 0 : p->second;
}
int stopCount() { return gStops; }
void ClearRecord() { gPlays.clear(); gStops = 0; }
}  // namespace Audio

SoundSource::SoundSource() : id_(gNextSource++) {}
SoundSource::~SoundSource() { Audio::device().Stop(id_); }

void SoundSource::Play() {
  if (clip == kNoClip) return;
  ++gPlays[clip];
  Audio::device().Play(id_, clip, loop, volume);
}
void SoundSource::PlayOneShot(ClipId c) {
  if (c == kNoClip) return;
  ++gPlays[c];
  Audio::device().PlayOneShot(id_, c, volume);
}
void SoundSource::Stop() {
  ++gStops;
  Audio::device().Stop(id_);
}
bool SoundSource::isPlaying() const { return Audio::device().IsPlaying(id_); }

}  // namespace sv
