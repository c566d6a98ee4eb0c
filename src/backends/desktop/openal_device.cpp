#include "backends/desktop/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>) && __has_include(<AL/efx.h>)
#include <AL/alext.h>
#include <AL/efx.h>
#define SV_AL_EXTENSION_HEADERS 1
#else
// The browser's OpenAL (Emscripten's, on Web Audio) has neither header. It has
// no loopback device (OpenLoopback finds no ALC_SOFT_loopback and stays
// silent) and no effect sends to turn off; it does pause. The names, as the
// extensions' specifications give them:
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice*);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice*);
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402
#define ALC_MAX_AUXILIARY_SENDS 0x20003
#endif

#include <unordered_map>
#include <vector>

#include "backends/desktop/openal_music.h"
#include "platform/log.h"
#include "synth/track_start.h"
#include "synth/track_stream.h"

namespace sv {

namespace {
// The sound's side of a voice.
struct AlVoice {
  ALuint source = 0;
  std::unique_ptr<MusicQueue> music;  // a track being streamed, else a whole clip
};

// No effect sends: the game uses none, and each costs memory in every AL voice.
#ifdef SV_AL_EXTENSION_HEADERS
constexpr ALCint kOutputAttrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
constexpr ALCint kOutputAttrs[] = {0};  // the browser's OpenAL refuses the attribute: it has no sends
#endif
}  // namespace

struct OpenAlDevice::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;      // outputs, where the extension exists
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;
  std::vector<AlVoice> voices;
  std::unordered_map<ClipId, ALuint> buffers;

  ALint StateOf(int voice) const {
    ALint st = AL_STOPPED;
    alGetSourcei(voices[voice].source, AL_SOURCE_STATE, &st);
    return st;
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

OpenAlDevice::OpenAlDevice() : s_(std::make_unique<State>()) { s_->voices.reserve(kMaxVoices); }

std::unique_ptr<OpenAlDevice> OpenAlDevice::OutputToOpen(const char* deviceName) {
  std::unique_ptr<OpenAlDevice> device(new OpenAlDevice());
  device->AwaitOutput(deviceName);
  return device;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenOutput(const char* deviceName) {
  auto device = OutputToOpen(deviceName);
  device->OpenNow();
  device->Open();
  return device;
}

void OpenAlDevice::Open() {
  State& s = *s_;
  if (!BeginOpen()) return;
  s.device = alcOpenDevice(outputName());
  MakeCurrentContext(s, kOutputAttrs);
  if (!s.device) {
    OpenFailed();
    return;
  }
  alDistanceModel(AL_NONE);
  if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device")) {
    s.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
    s.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
  }
  if (paused() && s.pauseDevice) s.pauseDevice(s.device);  // the game went away before its sound came
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int rate) {
  std::unique_ptr<OpenAlDevice> device(new OpenAlDevice());
  device->MarkOpened();
  State& s = *device->s_;
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open && s.renderSamples) s.device = open(nullptr);
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY, rate, ALC_MAX_AUXILIARY_SENDS, 0, 0};
  MakeCurrentContext(s, attrs);
  if (!s.device) {
    s.renderSamples = nullptr;
    Log::Line("Audio: no loopback device could be opened; the game runs silent");
  } else {
    alDistanceModel(AL_NONE);
  }
  return device;
}

OpenAlDevice::~OpenAlDevice() {
  StopWork();
  if (!s_->device) return;
  for (int i = 0; i < static_cast<int>(s_->voices.size()); ++i) {
    Clear(i);
    alDeleteSources(1, &s_->voices[i].source);
  }
  for (auto& [clip, buffer] : s_->buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s_->context);
  alcCloseDevice(s_->device);
}

bool OpenAlDevice::Render(int16_t* out, int frames) {
  if (!s_->renderSamples || frames < 0) return false;
  s_->renderSamples(s_->device, out, frames);
  return true;
}

bool OpenAlDevice::HasOutput() const { return s_->device != nullptr; }

bool OpenAlDevice::AddVoice() {
  alGetError();
  ALuint src = 0;
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR) return false;
  // Sounds are not placed in space: each plays straight, at its own gain.
  alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(src, AL_POSITION, 0, 0, 0);
  alSourcef(src, AL_ROLLOFF_FACTOR, 0);
  s_->voices.push_back({src});
  return true;
}

bool OpenAlDevice::Finished(int voice) const {
  const AlVoice& v = s_->voices[voice];
  return v.music ? !v.music->sounding() : s_->StateOf(voice) == AL_STOPPED;
}

bool OpenAlDevice::Sounding(int voice) const {
  const AlVoice& v = s_->voices[voice];
  if (v.music) return v.music->sounding();
  ALint st = s_->StateOf(voice);
  return st == AL_PLAYING || (st == AL_PAUSED && paused());
}

void OpenAlDevice::Clear(int voice) {
  AlVoice& v = s_->voices[voice];
  if (v.music) {
    v.music.reset();  // stops the source and takes its queue off
  } else {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
}

bool OpenAlDevice::HasClip(ClipId clip) const { return s_->buffers.count(clip) > 0; }

void OpenAlDevice::StartClip(int voice, ClipId clip, bool loop, float gain) {
  const ALuint source = s_->voices[voice].source;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(s_->buffers.at(clip)));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, gain);
  alSourcePlay(source);
  if (paused()) alSourcePause(source);  // starts with everything else on resume
}

bool OpenAlDevice::StartTrack(int voice, ClipId, const Track& track, bool loop, float gain) {
  AlVoice& v = s_->voices[voice];
  alSourcef(v.source, AL_GAIN, gain);
  v.music = std::make_unique<MusicQueue>(v.source, std::make_unique<synth::TrackStream>(track.def, track.start, loop),
                                         paused());
  return v.music->ok();
}

bool OpenAlDevice::TakeClip(const std::string& name, ClipId id, synth::Pcm&& pcm) {
  State& s = *s_;
  if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2)) return false;
  if (auto old = s.buffers.find(id); old != s.buffers.end()) {
    // A buffer in use cannot be deleted: free every voice playing it first.
    for (int i = 0; i < static_cast<int>(s.voices.size()); ++i) {
      if (s.voices[i].music) continue;
      ALint b = 0;
      alGetSourcei(s.voices[i].source, AL_BUFFER, &b);
      if (static_cast<ALuint>(b) == old->second) Release(i);
    }
    alDeleteBuffers(1, &old->second);
    s.buffers.erase(old);
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Line("Audio: clip \"" + name + "\" could not be loaded");
    return false;
  }
  s.buffers[id] = buffer;
  return true;
}

bool OpenAlDevice::PumpVoice(int voice) {
  AlVoice& v = s_->voices[voice];
  return v.music ? v.music->Pump(paused()) : s_->StateOf(voice) != AL_STOPPED;
}

void OpenAlDevice::PauseOutput(bool paused) {
  State& s = *s_;
  if (!paused && s.resumeDevice) s.resumeDevice(s.device);
  for (int i = 0; i < static_cast<int>(s.voices.size()); ++i) {
    if (voices()[i].owner < 0) continue;
    ALint st = s.StateOf(i);
    if (paused && st == AL_PLAYING) alSourcePause(s.voices[i].source);
    if (!paused && st == AL_PAUSED) alSourcePlay(s.voices[i].source);
  }
  // A paused device does not even mix silence.
  if (paused && s.pauseDevice) s.pauseDevice(s.device);
}

}  // namespace sv
