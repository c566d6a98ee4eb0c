#include "backends/desktop/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/desktop/audio_log_quiet.h"
#include "backends/desktop/mixer.h"
#include "backends/desktop/waiting_cues.h"
#include "platform/log.h"
#include "synth/effect.h"
#include "synth/sound_library.h"
#include "synth/track_start.h"
#include "synth/track_stream.h"

namespace sv {

namespace {
struct Voice {
  int owner = -1;        // the SoundSource id, -1 while free
  bool oneShot = false;
  uint64_t started = 0;  // order of starting, to pick the oldest to reuse
  ClipId clip = kNoClip;
  std::unique_ptr<synth::TrackStream> music;  // a track being streamed, else a whole clip
};

struct Track {
  std::shared_ptr<const synth::TrackDef> def;
  std::shared_ptr<const synth::TrackStart> start;  // null until prepared
};

bool IsMusic(const std::string& clipName) { return clipName.rfind("bgm", 0) == 0; }

// The output's thread mixes while SDL holds the device's lock.
void MixForOutput(void* mixer, Uint8* stream, int bytes) {
  static_cast<desktop::Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}
}  // namespace

struct SdlAudioDevice::State {
  std::string deviceName;
  bool named = false;
  bool opened = false;
  bool libraryDue = false;  // opened later, with a library: what is asked for meanwhile waits for it
  bool loopback = false;
  bool sdlAudio = false;    // we started SDL's audio and stop it again
  SDL_AudioDeviceID output = 0;
  std::unique_ptr<desktop::Mixer> mixer;  // null: no device
  std::vector<Voice> voices;
  std::unordered_map<ClipId, std::shared_ptr<const desktop::MixClip>> clips;
  std::unordered_map<ClipId, Track> tracks;
  std::unordered_map<ClipId, float> clipGain;
  std::unique_ptr<synth::SoundWork> work;
  std::unordered_set<ClipId> making;  // clips of the library not made yet
  int made = 0;
  std::chrono::steady_clock::time_point loadStart;
  desktop::WaitingCues waiting;
  uint64_t starts = 0;
  bool paused = false;
  std::vector<int16_t> piece = std::vector<int16_t>(kMusicPiece);  // a piece of a track, made unlocked

  // Holds the output's thread off the mixer; recursive, as SDL's locks are.
  class Lock {
   public:
    explicit Lock(const State& s) : id_(s.output) {
      if (id_) SDL_LockAudioDevice(id_);
    }
    ~Lock() {
      if (id_) SDL_UnlockAudioDevice(id_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    SDL_AudioDeviceID id_;
  };

  int Index(const Voice& v) const { return static_cast<int>(&v - voices.data()); }
  bool Ready(ClipId clip) const {
    if (clips.count(clip)) return true;
    auto t = tracks.find(clip);
    return t != tracks.end() && t->second.start;
  }
  bool MayCome(ClipId clip) const { return libraryDue || making.count(clip) > 0; }
  void Prefer(ClipId clip) {
    if (work) work->Prefer(clip);
  }
  bool Sounding(const Voice& v) const {
    Lock lock(*this);
    return mixer->Playing(Index(v));
  }
  void Clear(Voice& v) {
    {
      Lock lock(*this);
      mixer->Stop(Index(v));
    }
    v.music.reset();
    v.clip = kNoClip;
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
    voices.emplace_back();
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
        if (!Sounding(c)) { v = &c; break; }
    if (!v)
      for (auto& c : voices)
        if (c.oneShot && (!v || c.started < v->started)) v = &c;
    if (!v) return nullptr;
    Release(*v);
    v->owner = owner;
    v->oneShot = oneShot;
    return v;
  }
  // Tops the queue of a streamed track up, a piece at a time; the piece is
  // made with the output free to go on mixing.
  void FillMusic(Voice& v) {
    const int i = Index(v);
    for (;;) {
      {
        Lock lock(*this);
        if (mixer->StreamRoom(i) < kMusicPiece) return;
      }
      const size_t got = v.music->Read(piece.data(), piece.size());
      Lock lock(*this);
      mixer->Feed(i, piece.data(), got);
      if (v.music->ended()) {
        mixer->EndStream(i);
        return;
      }
    }
  }
  void Start(Voice& v, ClipId clip, bool loop, float volume) {
    Clear(v);
    const float gain = std::max(0.0f, volume) * clipGain[clip];
    if (auto c = clips.find(clip); c != clips.end()) {
      v.started = ++starts;
      v.clip = clip;
      Lock lock(*this);
      mixer->PlayClip(Index(v), c->second, loop, gain);
      return;
    }
    auto t = tracks.find(clip);
    if (t == tracks.end() || !t->second.start) {
      Release(v);
      return;
    }
    v.started = ++starts;
    v.clip = clip;
    v.music = std::make_unique<synth::TrackStream>(t->second.def, t->second.start, loop);
    {
      Lock lock(*this);
      mixer->PlayStream(Index(v), synth::kSampleRate, gain);
    }
    FillMusic(v);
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

  bool Take(const std::string& name, ClipId id, synth::Pcm&& pcm) {
    if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2) || pcm.rate <= 0) {
      Log::Line("Audio: clip \"" + name + "\" could not be loaded");
      return false;
    }
    // Whatever plays the clip it replaces stops first.
    if (clips.count(id))
      for (auto& v : voices)
        if (!v.music && v.clip == id) Release(v);
    auto clip = std::make_shared<desktop::MixClip>();
    clip->samples = std::move(pcm.samples);
    clip->channels = pcm.channels;
    clip->rate = pcm.rate;
    clips[id] = std::move(clip);
    clipGain[id] = IsMusic(name) ? kMusicGain : 1.0f;
    return true;
  }

  // A finished piece of the library: an effect goes to the mixer, a track's
  // start is kept for its streams.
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

  // The system's output, mixing from `mixer`; false when there is none.
  bool OpenOutput() {
    SDL_AudioSpec want{}, have{};
    want.freq = synth::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kOutputFrames;
    want.callback = MixForOutput;
    want.userdata = mixer.get();
    // No changes allowed: SDL converts to what the sound card takes.
    output = SDL_OpenAudioDevice(named ? deviceName.c_str() : nullptr, 0, &want, &have, 0);
    if (output) SDL_PauseAudioDevice(output, 0);
    return output != 0;
  }
  void CloseOutput() {
    if (output) SDL_CloseAudioDevice(output);  // its thread has stopped when this returns
    output = 0;
  }
  void EndSdlAudio() {
    CloseOutput();
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio = false;
  }
};

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<State> state) : s_(std::move(state)) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OutputToOpen(const char* deviceName) {
  auto s = std::make_unique<State>();
  s->voices.reserve(kMaxVoices);  // voices are referred to by pointer while one is added
  s->named = deviceName != nullptr;
  if (deviceName) s->deviceName = deviceName;
  s->libraryDue = true;
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(s)));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenOutput(const char* deviceName) {
  auto device = OutputToOpen(deviceName);
  device->s_->libraryDue = false;
  device->Open();
  return device;
}

void SdlAudioDevice::Open() {
  State& s = *s_;
  if (s.opened || s.loopback) return;
  s.opened = true;
  desktop::QuietAudioLibraryLogs();  // our own line below says it when there is no device
  if (!SDL_WasInit(SDL_INIT_AUDIO)) s.sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (SDL_WasInit(SDL_INIT_AUDIO)) {
    s.mixer = std::make_unique<desktop::Mixer>(synth::kSampleRate, kMaxVoices);
    s.mixer->SetPaused(s.paused);
    if (s.OpenOutput()) {
      if (s.paused) s.CloseOutput();  // the game went away before its sound came
      return;
    }
    s.mixer.reset();
  }
  s.EndSdlAudio();
  Log::Line("Audio: no sound device could be opened; the game runs silent");
  s.waiting.Clear();
  s.libraryDue = false;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenLoopback(int rate) {
  auto s = std::make_unique<State>();
  s->voices.reserve(kMaxVoices);  // voices are referred to by pointer while one is added
  s->opened = true;
  s->loopback = true;
  s->mixer = std::make_unique<desktop::Mixer>(rate, kMaxVoices);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(s)));
}

SdlAudioDevice::~SdlAudioDevice() {
  s_->work.reset();  // the worker stops before anything it makes for goes
  s_->EndSdlAudio();
}

bool SdlAudioDevice::silent() const { return s_->opened && !s_->mixer; }

int SdlAudioDevice::Upload(const std::map<std::string, synth::Pcm>& clips) {
  if (!s_->mixer) return 0;
  int taken = 0;
  for (const auto& [name, pcm] : clips) taken += s_->Take(name, Clips::Find(name), synth::Pcm(pcm));
  return taken;
}

void SdlAudioDevice::LoadSoundLibrary(const std::string& resourcesDir, WorkMode mode) {
  State& s = *s_;
  s.libraryDue = false;
  if (!s.mixer || s.work) {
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

bool SdlAudioDevice::libraryReady() const { return !s_->libraryDue && s_->making.empty(); }

bool SdlAudioDevice::Render(int16_t* out, int frames) {
  if (!s_->loopback || !s_->mixer || frames < 0) return false;
  s_->mixer->Mix(out, frames);
  return true;
}

int SdlAudioDevice::voiceCount() const { return static_cast<int>(s_->voices.size()); }

void SdlAudioDevice::Play(int source, ClipId clip, bool loop, float volume) {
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

void SdlAudioDevice::PlayOneShot(int source, ClipId clip, float volume) {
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

void SdlAudioDevice::Stop(int source) {
  s_->waiting.Forget(source);
  for (auto& v : s_->voices)
    if (v.owner == source) s_->Release(v);
}

bool SdlAudioDevice::IsPlaying(int source) const {
  if (s_->waiting.Waits(source)) return true;
  for (const auto& v : s_->voices)
    if (v.owner == source && s_->Sounding(v)) return true;
  return false;
}

void SdlAudioDevice::SetPaused(bool paused) {
  State& s = *s_;
  if (paused == s.paused) return;
  s.paused = paused;
  if (s.work) s.work->SetPaused(paused);
  if (!s.mixer) return;
  {
    State::Lock lock(s);
    s.mixer->SetPaused(paused);
  }
  if (s.loopback) return;
  // Paused, the output is closed: SDL would go on playing silence, its
  // thread waking every few milliseconds. Back, it is opened again; where
  // that fails, the sound stays off until the next time.
  if (paused) {
    s.CloseOutput();
  } else if (!s.OpenOutput()) {
    Log::Line("Audio: the sound device could not be opened again");
  }
}

void SdlAudioDevice::Pump() {
  State& s = *s_;
  if (!s.mixer) return;
  if (s.work) {
    if (s.work->mode() == WorkMode::Slices && !s.paused) s.work->RunSlice(kSliceBudget);
    for (auto& job : s.work->TakeFinished()) s.Deliver(*job);
  }
  s.StartWaiting();
  for (auto& v : s.voices) {
    if (v.owner < 0) continue;
    if (v.music) s.FillMusic(v);
    if (!s.Sounding(v)) s.Release(v);
  }
}

}  // namespace sv
