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

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/desktop/audio_log_quiet.h"
#include "backends/desktop/openal_music.h"
#include "backends/desktop/waiting_cues.h"
#include "platform/log.h"
#include "synth/effect.h"
#include "synth/sound_library.h"
#include "synth/track_start.h"
#include "synth/track_stream.h"

namespace sv {

namespace {
struct Voice {
  ALuint source = 0;
  int owner = -1;        // the SoundSource id, -1 while free
  bool oneShot = false;
  uint64_t started = 0;  // order of starting, to pick the oldest to reuse
  std::unique_ptr<MusicQueue> music;  // a track being streamed, else a whole clip
};

struct Track {
  std::shared_ptr<const synth::TrackDef> def;
  std::shared_ptr<const synth::TrackStart> start;  // null until prepared
};

bool IsMusic(const std::string& clipName) { return clipName.rfind("bgm", 0) == 0; }

// No effect sends: the game uses none, and each costs memory in every AL voice.
#ifdef SV_AL_EXTENSION_HEADERS
constexpr ALCint kOutputAttrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
constexpr ALCint kOutputAttrs[] = {0};  // the browser's OpenAL refuses the attribute: it has no sends
#endif
}  // namespace

struct OpenAlDevice::State {
  std::string deviceName;
  bool named = false;
  bool opened = false;
  bool libraryDue = false;  // opened later, with a library: what is asked for meanwhile waits for it
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;      // outputs, where the extension exists
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;
  std::vector<Voice> voices;
  std::unordered_map<ClipId, ALuint> buffers;
  std::unordered_map<ClipId, Track> tracks;
  std::unordered_map<ClipId, float> clipGain;
  std::unique_ptr<synth::SoundWork> work;
  std::unordered_set<ClipId> making;  // clips of the library not made yet
  int made = 0;
  std::chrono::steady_clock::time_point loadStart;
  desktop::WaitingCues waiting;
  uint64_t starts = 0;
  bool paused = false;

  bool Ready(ClipId clip) const {
    if (buffers.count(clip)) return true;
    auto t = tracks.find(clip);
    return t != tracks.end() && t->second.start;
  }
  bool MayCome(ClipId clip) const { return libraryDue || making.count(clip) > 0; }
  void Prefer(ClipId clip) {
    if (work) work->Prefer(clip);
  }

  ALint StateOf(const Voice& v) const {
    ALint st = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &st);
    return st;
  }
  bool Finished(const Voice& v) const { return v.music ? !v.music->sounding() : StateOf(v) == AL_STOPPED; }
  void Clear(Voice& v) {
    if (v.music) {
      v.music.reset();  // stops the source and takes its queue off
    } else {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
    }
  }
  void Release(Voice& v) {
    Clear(v);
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
        if (Finished(c)) { v = &c; break; }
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
    Clear(v);
    auto gain = [&] { return std::max(0.0f, volume) * clipGain[clip]; };
    if (auto b = buffers.find(clip); b != buffers.end()) {
      v.started = ++starts;
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b->second));
      alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
      alSourcef(v.source, AL_GAIN, gain());
      alSourcePlay(v.source);
      if (paused) alSourcePause(v.source);  // starts with everything else on resume
      return;
    }
    auto t = tracks.find(clip);
    if (t == tracks.end() || !t->second.start) {
      Release(v);
      return;
    }
    v.started = ++starts;
    alSourcef(v.source, AL_GAIN, gain());
    v.music = std::make_unique<MusicQueue>(
        v.source, std::make_unique<synth::TrackStream>(t->second.def, t->second.start, loop), paused);
    if (!v.music->ok()) Release(v);
  }

  void PlayMain(int source, ClipId clip, bool loop, float volume) {
    Voice* v = MainVoice(source);
    if (!v) v = Allocate(source, false);
    if (!v) return;
    Start(*v, clip, loop, volume);
  }
  void PlayOneShot(int source, ClipId clip, float volume) {
    // Past the per-source limit the oldest one-shot of this source starts over.
    Voice* oldest = nullptr;
    int mine = 0;
    for (auto& v : voices) {
      if (v.owner != source || !v.oneShot) continue;
      ++mine;
      if (!oldest || v.started < oldest->started) oldest = &v;
    }
    Voice* v = mine >= kOneShotsPerSource ? oldest : Allocate(source, true);
    if (!v) return;
    Start(*v, clip, false, volume);
  }

  bool Take(const std::string& name, ClipId id, const synth::Pcm& pcm) {
    if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2)) return false;
    if (auto old = buffers.find(id); old != buffers.end()) {
      // A buffer in use cannot be deleted: free every voice playing it first.
      for (auto& v : voices) {
        if (v.music) continue;
        ALint b = 0;
        alGetSourcei(v.source, AL_BUFFER, &b);
        if (static_cast<ALuint>(b) == old->second) Release(v);
      }
      alDeleteBuffers(1, &old->second);
      buffers.erase(old);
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
    buffers[id] = buffer;
    clipGain[id] = IsMusic(name) ? kMusicGain : 1.0f;
    return true;
  }

  // A finished piece of the library: an effect goes to AL (and our copy
  // goes), a track's start is kept for its streams.
  void Deliver(synth::SoundJob& job) {
    const ClipId id = job.tag;
    if (auto* e = dynamic_cast<synth::EffectRender*>(&job)) {
      made += Take(Clips::Name(id), id, e->Take());
    } else if (auto* t = dynamic_cast<synth::TrackStartJob*>(&job)) {
      tracks[id].start = t->Take();
      ++made;
    }
    making.erase(id);
    if (making.empty()) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loadStart);
      Log::Line("Audio: " + std::to_string(made) + " clips ready in " + std::to_string(ms.count()) +
                " ms, made while the game ran");
    }
  }

  // What waited and can play now plays; what will never come is forgotten.
  void StartWaiting() {
    if (waiting.empty()) return;
    auto ready = waiting.TakeReady([&](ClipId c) { return Ready(c); }, [&](ClipId c) { return MayCome(c); });
    for (const auto& w : ready) {
      if (w.oneShot) PlayOneShot(w.source, w.clip, w.volume);
      else PlayMain(w.source, w.clip, w.loop, w.volume);
    }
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

std::unique_ptr<OpenAlDevice> OpenAlDevice::OutputToOpen(const char* deviceName) {
  auto s = std::make_unique<State>();
  s->voices.reserve(kMaxVoices);  // voices are referred to by pointer while one is added
  s->named = deviceName != nullptr;
  if (deviceName) s->deviceName = deviceName;
  s->libraryDue = true;
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(s)));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenOutput(const char* deviceName) {
  auto device = OutputToOpen(deviceName);
  device->s_->libraryDue = false;
  device->Open();
  return device;
}

void OpenAlDevice::Open() {
  State& s = *s_;
  if (s.opened) return;
  s.opened = true;
  desktop::QuietAudioLibraryLogs();  // our own line below says it when there is no device
  s.device = alcOpenDevice(s.named ? s.deviceName.c_str() : nullptr);
  MakeCurrentContext(s, kOutputAttrs);
  if (!s.device) {
    Log::Line("Audio: no sound device could be opened; the game runs silent");
    s.waiting.Clear();
    s.libraryDue = false;
    return;
  }
  alDistanceModel(AL_NONE);
  if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device")) {
    s.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
    s.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
  }
  if (s.paused && s.pauseDevice) s.pauseDevice(s.device);  // the game went away before its sound came
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int rate) {
  auto s = std::make_unique<State>();
  s->voices.reserve(kMaxVoices);  // voices are referred to by pointer while one is added
  s->opened = true;
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open && s->renderSamples) s->device = open(nullptr);
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY, rate, ALC_MAX_AUXILIARY_SENDS, 0, 0};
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
  s_->work.reset();  // the worker stops before anything it makes for goes
  if (!s_->device) return;
  for (auto& v : s_->voices) {
    s_->Clear(v);
    alDeleteSources(1, &v.source);
  }
  for (auto& [clip, buffer] : s_->buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s_->context);
  alcCloseDevice(s_->device);
}

bool OpenAlDevice::silent() const { return s_->opened && s_->device == nullptr; }

int OpenAlDevice::Upload(const std::map<std::string, synth::Pcm>& clips) {
  if (!s_->device) return 0;
  int taken = 0;
  for (const auto& [name, pcm] : clips) taken += s_->Take(name, Clips::Find(name), pcm);
  return taken;
}

void OpenAlDevice::LoadSoundLibrary(const std::string& resourcesDir, WorkMode mode) {
  State& s = *s_;
  s.libraryDue = false;
  if (!s.device || s.work) {
    s.waiting.Clear();
    return;
  }
  s.loadStart = std::chrono::steady_clock::now();
  std::vector<std::string> errors;
  synth::SoundDefs defs = synth::ReadSoundLibrary(resourcesDir, &errors);
  for (const auto& e : errors) Log::Line("Sound data: " + e);
  s.work = std::make_unique<synth::SoundWork>(mode);
  s.work->SetPaused(s.paused);
  // Effects first: they are quick, and any of them may be asked for at once.
  for (auto& [name, def] : defs.effects) {
    const ClipId id = Clips::Find(name);
    auto job = std::make_unique<synth::EffectRender>(std::move(def));
    job->tag = id;
    s.making.insert(id);
    s.work->Add(std::move(job));
  }
  for (auto& [name, def] : defs.tracks) {
    const ClipId id = Clips::Find(name);
    s.tracks[id] = {def, nullptr};
    s.clipGain[id] = IsMusic(name) ? kMusicGain : 1.0f;
    auto job = std::make_unique<synth::TrackStartJob>(def);
    job->tag = id;
    s.making.insert(id);
    s.work->Add(std::move(job));
  }
  // What the game asked for while it started is made first (the effects
  // among it before the music).
  const auto& asked = s.waiting.cues();
  for (bool music : {true, false})
    for (auto w = asked.rbegin(); w != asked.rend(); ++w)
      if (s.tracks.count(w->clip) == (music ? 1u : 0u)) s.Prefer(w->clip);
  s.StartWaiting();
}

bool OpenAlDevice::libraryReady() const { return !s_->libraryDue && s_->making.empty(); }

bool OpenAlDevice::Render(int16_t* out, int frames) {
  if (!s_->renderSamples || frames < 0) return false;
  s_->renderSamples(s_->device, out, frames);
  return true;
}

int OpenAlDevice::voiceCount() const { return static_cast<int>(s_->voices.size()); }

void OpenAlDevice::Play(int source, ClipId clip, bool loop, float volume) {
  State& s = *s_;
  if (silent()) return;
  s.waiting.ForgetPlay(source);
  if (s.Ready(clip)) {
    s.PlayMain(source, clip, loop, volume);
    return;
  }
  // What the source played gives way at once to what it waits for.
  if (Voice* v = s.MainVoice(source)) s.Release(*v);
  if (!s.MayCome(clip)) return;
  s.waiting.Play(source, clip, loop, volume);
  s.Prefer(clip);
}

void OpenAlDevice::PlayOneShot(int source, ClipId clip, float volume) {
  State& s = *s_;
  if (silent()) return;
  if (s.Ready(clip)) {
    s.PlayOneShot(source, clip, volume);
    return;
  }
  if (!s.MayCome(clip)) return;
  s.waiting.PlayOneShot(source, clip, volume);
  s.Prefer(clip);
}

void OpenAlDevice::Stop(int source) {
  s_->waiting.Forget(source);
  for (auto& v : s_->voices)
    if (v.owner == source) s_->Release(v);
}

bool OpenAlDevice::IsPlaying(int source) const {
  if (s_->waiting.Waits(source)) return true;
  for (const auto& v : s_->voices) {
    if (v.owner != source) continue;
    if (v.music) {
      if (v.music->sounding()) return true;
      continue;
    }
    ALint st = s_->StateOf(v);
    if (st == AL_PLAYING || (st == AL_PAUSED && s_->paused)) return true;
  }
  return false;
}

void OpenAlDevice::SetPaused(bool paused) {
  State& s = *s_;
  if (paused == s.paused) return;
  s.paused = paused;
  if (s.work) s.work->SetPaused(paused);
  if (!s.device) return;
  if (!paused && s.resumeDevice) s.resumeDevice(s.device);
  for (auto& v : s.voices) {
    if (v.owner < 0) continue;
    ALint st = s.StateOf(v);
    if (paused && st == AL_PLAYING) alSourcePause(v.source);
    if (!paused && st == AL_PAUSED) alSourcePlay(v.source);
  }
  // A paused device does not even mix silence.
  if (paused && s.pauseDevice) s.pauseDevice(s.device);
}

void OpenAlDevice::Pump() {
  State& s = *s_;
  if (!s.device) return;
  if (s.work) {
    if (s.work->mode() == WorkMode::Slices && !s.paused) s.work->RunSlice(kSliceBudget);
    for (auto& job : s.work->TakeFinished()) s.Deliver(*job);
  }
  s.StartWaiting();
  for (auto& v : s.voices) {
    if (v.owner < 0) continue;
    if (v.music ? !v.music->Pump(s.paused) : s.StateOf(v) == AL_STOPPED) s.Release(v);
  }
}

}  // namespace sv
