#include "backends/desktop/sdl_audio_device.h"

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "backends/desktop/mixer.h"
#include "platform/log.h"
#include "synth/track_start.h"
#include "synth/track_stream.h"

namespace sv {

namespace {
// The sound's side of a voice: the mixer's voice of the same number.
struct MixVoice {
  ClipId clip = kNoClip;
  std::unique_ptr<synth::TrackStream> music;  // a track being streamed, else a whole clip
};

// The output's thread mixes while SDL holds the device's lock.
void MixForOutput(void* mixer, Uint8* stream, int bytes) {
  static_cast<desktop::Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}
}  // namespace

struct SdlAudioDevice::State {
  bool loopback = false;
  bool sdlAudio = false;    // we started SDL's audio and stop it again
  SDL_AudioDeviceID output = 0;
  std::unique_ptr<desktop::Mixer> mixer;  // null: no device
  std::vector<MixVoice> voices;
  std::unordered_map<ClipId, std::shared_ptr<const desktop::MixClip>> clips;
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

  // Tops the queue of a streamed track up, a piece at a time; the piece is
  // made with the output free to go on mixing.
  void FillMusic(int i) {
    MixVoice& v = voices[i];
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

  // The system's output, mixing from `mixer`; false when there is none.
  bool OpenOutput(const char* name) {
    SDL_AudioSpec want{}, have{};
    want.freq = synth::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kOutputFrames;
    want.callback = MixForOutput;
    want.userdata = mixer.get();
    // No changes allowed: SDL converts to what the sound card takes.
    output = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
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

SdlAudioDevice::SdlAudioDevice() : s_(std::make_unique<State>()) { s_->voices.reserve(kMaxVoices); }

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OutputToOpen(const char* deviceName) {
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  device->AwaitOutput(deviceName);
  return device;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenOutput(const char* deviceName) {
  auto device = OutputToOpen(deviceName);
  device->OpenNow();
  device->Open();
  return device;
}

void SdlAudioDevice::Open() {
  State& s = *s_;
  if (s.loopback || !BeginOpen()) return;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) s.sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (SDL_WasInit(SDL_INIT_AUDIO)) {
    s.mixer = std::make_unique<desktop::Mixer>(synth::kSampleRate, kMaxVoices);
    s.mixer->SetPaused(paused());
    if (s.OpenOutput(outputName())) {
      if (paused()) s.CloseOutput();  // the game went away before its sound came
      return;
    }
    s.mixer.reset();
  }
  s.EndSdlAudio();
  OpenFailed();
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenLoopback(int rate) {
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  device->MarkOpened();
  device->s_->loopback = true;
  device->s_->mixer = std::make_unique<desktop::Mixer>(rate, kMaxVoices);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  StopWork();
  s_->EndSdlAudio();
}

bool SdlAudioDevice::Render(int16_t* out, int frames) {
  if (!s_->loopback || !s_->mixer || frames < 0) return false;
  s_->mixer->Mix(out, frames);
  return true;
}

bool SdlAudioDevice::HasOutput() const { return s_->mixer != nullptr; }

bool SdlAudioDevice::AddVoice() {
  s_->voices.emplace_back();
  return true;
}

bool SdlAudioDevice::Finished(int voice) const { return !Sounding(voice); }

bool SdlAudioDevice::Sounding(int voice) const {
  State::Lock lock(*s_);
  return s_->mixer->Playing(voice);
}

void SdlAudioDevice::Clear(int voice) {
  {
    State::Lock lock(*s_);
    s_->mixer->Stop(voice);
  }
  s_->voices[voice].music.reset();
  s_->voices[voice].clip = kNoClip;
}

bool SdlAudioDevice::HasClip(ClipId clip) const { return s_->clips.count(clip) > 0; }

void SdlAudioDevice::StartClip(int voice, ClipId clip, bool loop, float gain) {
  s_->voices[voice].clip = clip;
  State::Lock lock(*s_);
  s_->mixer->PlayClip(voice, s_->clips.at(clip), loop, gain);
}

bool SdlAudioDevice::StartTrack(int voice, ClipId clip, const Track& track, bool loop, float gain) {
  MixVoice& v = s_->voices[voice];
  v.clip = clip;
  v.music = std::make_unique<synth::TrackStream>(track.def, track.start, loop);
  {
    State::Lock lock(*s_);
    s_->mixer->PlayStream(voice, synth::kSampleRate, gain);
  }
  s_->FillMusic(voice);
  return true;
}

bool SdlAudioDevice::TakeClip(const std::string& name, ClipId id, synth::Pcm&& pcm) {
  State& s = *s_;
  if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2) || pcm.rate <= 0) {
    Log::Line("Audio: clip \"" + name + "\" could not be loaded");
    return false;
  }
  // Whatever plays the clip it replaces stops first.
  if (s.clips.count(id))
    for (int i = 0; i < static_cast<int>(s.voices.size()); ++i)
      if (!s.voices[i].music && s.voices[i].clip == id) Release(i);
  auto clip = std::make_shared<desktop::MixClip>();
  clip->samples = std::move(pcm.samples);
  clip->channels = pcm.channels;
  clip->rate = pcm.rate;
  s.clips[id] = std::move(clip);
  return true;
}

bool SdlAudioDevice::PumpVoice(int voice) {
  if (s_->voices[voice].music) s_->FillMusic(voice);
  return Sounding(voice);
}

void SdlAudioDevice::PauseOutput(bool paused) {
  State& s = *s_;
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
  } else if (!s.OpenOutput(outputName())) {
    Log::Line("Audio: the sound device could not be opened again");
  }
}

}  // namespace sv
