#include "backends/desktop/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL (on Web Audio) has no extension header and no loopback
// device: OpenLoopback finds no ALC_SOFT_loopback there and stays silent.
// The names of the loopback extension, as its specification gives them:
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402
#endif

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "backends/desktop/audio_log_quiet.h"
#include "platform/log.h"
#include "synth/sound_library.h"

namespace sv {

namespace {
struct Voice {
  ALuint source = 0;
  int owner = -1;        // the SoundSource id, -1 while free
  bool oneShot = false;
  uint64_t started = 0;  // order of starting, to pick the oldest to reuse
};

bool IsMusic(const std::string& clipName) { return clipName.rfind("bgm", 0) == 0; }
}  // namespace

struct OpenAlDevice::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only
  std::vector<Voice> voices;
  std::unordered_map<ClipId, ALuint> buffers;
  std::unordered_map<ClipId, float> clipGain;
  uint64_t starts = 0;
  bool paused = false;

  ALint StateOf(const Voice& v) const {
    ALint st = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &st);
    return st;
  }
  void Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.owner = -1;
  }
  Voice* MainVoice(int owner) {
    for (auto& v : voices)
      if (v.owner == owner && !v.oneShot) return &v;
    return nullptr;
  }
  Voice* NewVoice() {
    if (static_cast<int>(voices.size()) >= kMaxVoices) return nullptr;
    alGetError();
    ALuint src = 0;
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // Sounds are not placed in space: each plays straight, at its own gain.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0, 0, 0);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0);
    voices.push_back({src});
    return &voices.back();
  }
  // A voice for `owner`: a free one, a new one, a finished one, or at worst
  // the oldest one-shot anywhere.
  Voice* Allocate(int owner, bool oneShot) {
    Voice* v = nullptr;
    for (auto& c : voices)
      if (c.owner < 0) { v = &c; break; }
    if (!v) v = NewVoice();
    if (!v)
      for (auto& c : voices)
        if (StateOf(c) == AL_STOPPED) { v = &c; break; }
    if (!v)
      for (auto& c : voices)
        if (c.oneShot && (!v || c.started < v->started)) v = &c;
    if (!v) return nullptr;
    Release(*v);
    v->owner = owner;
    v->oneShot = oneShot;
    return v;
  }
  void Start(Voice& v, ClipId clip, bool loop, float volume) {
    auto it = buffers.find(clip);
    if (it == buffers.end()) {
      Release(v);
      return;
    }
    v.started = ++starts;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(it->second));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN, std::max(0.0f, volume) * clipGain[clip]);
    alSourcePlay(v.source);
    if (paused) alSourcePause(v.source);  // starts with everything else on resume
  }
};

namespace {
// Gives an opened device its context; a device that cannot have one is closed again.
template <class DeviceState>
void MakeCurrentContext(DeviceState& s, const ALCint* attrs) {
  if (!s.device) return;
  s.context = alcCreateContext(s.device, attrs);
  if (s.context && alcMakeContextCurrent(s.context)) return;
  if (s.context) alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
}
}  // namespace

OpenAlDevice::OpenAlDevice(std::unique_ptr<State> state) : s_(std::move(state)) {}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenOutput(const char* deviceName) {
  auto s = std::make_unique<State>();
  s->voices.reserve(kMaxVoices);  // voices are referred to by pointer while one is added
  desktop::QuietAudioLibraryLogs();  // our own line below says it when there is no device
  s->device = alcOpenDevice(deviceName);
  MakeCurrentContext(*s, nullptr);
  if (!s->device) {
    Log::Line("Audio: no sound device could be opened; the game runs silent");
  } else {
    alDistanceModel(AL_NONE);
  }
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(s)));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int rate) {
  auto s = std::make_unique<State>();
  s->voices.reserve(kMaxVoices);  // voices are referred to by pointer while one is added
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open && s->renderSamples) s->device = open(nullptr);
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY, rate, 0};
  MakeCurrentContext(*s, attrs);
  if (!s->device) {
    s->renderSamples = nullptr;
    Log::Line("Audio: no loopback device could be opened; the game runs silent");
  } else {
    alDistanceModel(AL_NONE);
  }
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(s)));
}

OpenAlDevice::~OpenAlDevice() {
  if (!s_->device) return;
  for (auto& v : s_->voices) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  for (auto& [clip, buffer] : s_->buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s_->context);
  alcCloseDevice(s_->device);
}

bool OpenAlDevice::silent() const { return s_->device == nullptr; }

int OpenAlDevice::Upload(const std::map<std::string, synth::Pcm>& clips) {
  if (silent()) return 0;
  int taken = 0;
  for (const auto& [name, pcm] : clips) {
    if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2)) continue;
    ClipId id = Clips::Find(name);
    if (auto old = s_->buffers.find(id); old != s_->buffers.end()) {
      // A buffer in use cannot be deleted: free every voice playing it first.
      for (auto& v : s_->voices) {
        ALint b = 0;
        alGetSourcei(v.source, AL_BUFFER, &b);
        if (static_cast<ALuint>(b) == old->second) s_->Release(v);
      }
      alDeleteBuffers(1, &old->second);
      s_->buffers.erase(old);
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      Log::Line("Audio: clip \"" + name + "\" could not be loaded");
      continue;
    }
    s_->buffers[id] = buffer;
    s_->clipGain[id] = IsMusic(name) ? kMusicGain : 1.0f;
    ++taken;
  }
  return taken;
}

void OpenAlDevice::LoadSoundLibrary(const std::string& resourcesDir) {
  if (silent()) return;
  auto start = std::chrono::steady_clock::now();
  std::vector<std::string> errors;
  auto clips = synth::RenderSoundLibrary(resourcesDir, &errors);
  for (const auto& e : errors) Log::Line("Sound data: " + e);
  int taken = Upload(clips);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  Log::Line("Audio: " + std::to_string(taken) + " clips ready in " + std::to_string(ms) + " ms");
}

bool OpenAlDevice::Render(int16_t* out, int frames) {
  if (!s_->renderSamples || frames < 0) return false;
  s_->renderSamples(s_->device, out, frames);
  return true;
}

int OpenAlDevice::voiceCount() const { return static_cast<int>(s_->voices.size()); }

void OpenAlDevice::Play(int source, ClipId clip, bool loop, float volume) {
  if (silent()) return;
  Voice* v = s_->MainVoice(source);
  if (!v) v = s_->Allocate(source, false);
  if (!v) return;
  alSourceStop(v->source);
  s_->Start(*v, clip, loop, volume);
}

void OpenAlDevice::PlayOneShot(int source, ClipId clip, float volume) {
  if (silent() || !s_->buffers.count(clip)) return;
  // Past the per-source limit the oldest one-shot of this source starts over.
  Voice* oldest = nullptr;
  int mine = 0;
  for (auto& v : s_->voices) {
    if (v.owner != source || !v.oneShot) continue;
    ++mine;
    if (!oldest || v.started < oldest->started) oldest = &v;
  }
  Voice* v = mine >= kOneShotsPerSource ? oldest : s_->Allocate(source, true);
  if (!v) return;
  alSourceStop(v->source);
  s_->Start(*v, clip, false, volume);
}

void OpenAlDevice::Stop(int source) {
  if (silent()) return;
  for (auto& v : s_->voices)
    if (v.owner == source) s_->Release(v);
}

bool OpenAlDevice::IsPlaying(int source) const {
  if (silent()) return false;
  for (const auto& v : s_->voices) {
    if (v.owner != source) continue;
    ALint st = s_->StateOf(v);
    if (st == AL_PLAYING || (st == AL_PAUSED && s_->paused)) return true;
  }
  return false;
}

void OpenAlDevice::SetPaused(bool paused) {
  if (silent() || paused == s_->paused) return;
  s_->paused = paused;
  for (auto& v : s_->voices) {
    if (v.owner < 0) continue;
    ALint st = s_->StateOf(v);
    if (paused && st == AL_PLAYING) alSourcePause(v.source);
    if (!paused && st == AL_PAUSED) alSourcePlay(v.source);
  }
}

void OpenAlDevice::Pump() {
  if (silent()) return;
  for (auto& v : s_->voices)
    if (v.owner >= 0 && s_->StateOf(v) == AL_STOPPED) s_->Release(v);
}

}  // namespace sv
