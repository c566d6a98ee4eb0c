/*
 * Shares a limited pool of voices among the game's sources; the derived device makes the actual
 * sound through the virtual calls. A request whose clip is ready takes a voice at once, and one
 * whose clip may still come waits in `waiting_`. LoadSoundLibrary queues the jobs that make the
 * clips, and Pump, called regularly, delivers finished ones, starts what waited and frees voices
 * that have ended. A voice belongs to a source through `owner`, below zero when free, and its
 * index is also the device's number for it.
 */
#include "backends/desktop/voice_pool_device.h"

#include <algorithm>

#include "backends/desktop/audio_log_quiet.h"
#include "platform/log.h"
#include "synth/effect.h"
#include "synth/sound_library.h"
#include "synth/track_start.h"

namespace sv::desktop {

namespace {
// Tests the prefix only: "bgm1" is music, "my_bgm" is not.
bool IsMusic(const std::string& clipName) { return clipName.rfind("bgm", 0) == 0; }
float GainOf(const std::string& clipName) { return IsMusic(clipName) ? VoicePoolDevice::kMusicGain : 1.0f; }
}  // namespace

VoicePoolDevice::VoicePoolDevice() { voices_.reserve(kMaxVoices); }

VoicePoolDevice::~VoicePoolDevice() = default;

void VoicePoolDevice::AwaitOutput(const char* name) {
  named_ = name != nullptr;
  if (name) outputName_ = name;
  libraryDue_ = true;
}

bool VoicePoolDevice::BeginOpen() {
  if (opened_) return false;
  opened_ = true;
  QuietAudioLibraryLogs();  // our own line says it when there is no device
  return true;
}

// With `libraryDue_` cleared and no jobs queued, libraryReady() turns true, so nobody waits for a
// library that will not be made.
void VoicePoolDevice::OpenFailed() {
  Log::Line("Audio: no sound device could be opened; the game runs silent");
  waiting_.Clear();
  libraryDue_ = false;
}

// The entry stays in the pool with its number; Allocate looks for such ownerless voices first.
void VoicePoolDevice::Release(int voice) {
  Clear(voice);
  voices_[voice].owner = -1;
}

// An effect is ready once the device holds its clip, a track as soon as its start is made, since
// the rest is streamed.
bool VoicePoolDevice::Ready(ClipId clip) const {
  if (HasClip(clip)) return true;
  auto t = tracks_.find(clip);
  return t != tracks_.end() && t->second.start;
}

void VoicePoolDevice::Prefer(ClipId clip) {
  if (work_) work_->Prefer(clip);
}

int VoicePoolDevice::MainVoice(int owner) const {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].owner == owner && !voices_[i].oneShot) return static_cast<int>(i);
  return -1;
}

int VoicePoolDevice::NewVoice() {
  // The device adds its voice first: if it refuses, `voices_` is untouched and both sides keep the
  // same numbering.
  if (voiceCount() >= kMaxVoices || !AddVoice()) return -1;
  voices_.emplace_back();
  return voiceCount() - 1;
}

// A voice for `owner`: a free one, a new one, a finished one, or at worst
// the oldest one-shot anywhere.
int VoicePoolDevice::Allocate(int owner, bool oneShot) {
  const int count = voiceCount();
  int v = -1;
  for (int i = 0; i < count && v < 0; ++i)
    if (voices_[i].owner < 0) v = i;
  if (v < 0) v = NewVoice();
  for (int i = 0; i < count && v < 0; ++i)
    if (Finished(i)) v = i;
  // Only one-shots are cut off while still sounding. If main sounds hold all voices, the result is
  // -1 and the new request is dropped.
  if (v < 0)
    for (int i = 0; i < count; ++i)
      if (voices_[i].oneShot && (v < 0 || voices_[i].started < voices_[v].started)) v = i;
  if (v < 0) return -1;
  Release(v);
  voices_[v].owner = owner;
  voices_[v].oneShot = oneShot;
  return v;
}

void VoicePoolDevice::Start(int voice, ClipId clip, bool loop, float volume) {
  Clear(voice);
  // A negative volume counts as zero: -0.5 gives a gain of 0, not an inverted signal.
  const float gain = std::max(0.0f, volume) * clipGain_[clip];
  if (HasClip(clip)) {
    // A running number rather than a time: the lowest `started` marks the oldest voice when one
    // must be given up.
    voices_[voice].started = ++starts_;
    StartClip(voice, clip, loop, gain);
    return;
  }
  auto t = tracks_.find(clip);
  if (t == tracks_.end() || !t->second.start) {
    Release(voice);
    return;
  }
  voices_[voice].started = ++starts_;
  if (!StartTrack(voice, clip, t->second, loop, gain)) Release(voice);
}

// A source has one main voice, used again here, so a new sound replaces the old one.
void VoicePoolDevice::PlayMain(int source, ClipId clip, bool loop, float volume) {
  int v = MainVoice(source);
  if (v < 0) v = Allocate(source, false);
  if (v < 0) return;
  Start(v, clip, loop, volume);
}

void VoicePoolDevice::StartOneShot(int source, ClipId clip, float volume) {
  // Past the per-source limit the oldest one-shot of this source starts over.
  int oldest = -1;
  int mine = 0;
  for (int i = 0; i < voiceCount(); ++i) {
    if (voices_[i].owner != source || !voices_[i].oneShot) continue;
    ++mine;
    if (oldest < 0 || voices_[i].started < voices_[oldest].started) oldest = i;
  }
  const int v = mine >= kOneShotsPerSource ? oldest : Allocate(source, true);
  if (v < 0) return;
  Start(v, clip, false, volume);
}

bool VoicePoolDevice::Take(const std::string& name, ClipId id, synth::Pcm&& pcm) {
  if (!TakeClip(name, id, std::move(pcm))) return false;
  clipGain_[id] = GainOf(name);
  return true;
}

// A finished piece of the library: an effect goes to the device, a track's
// start is kept for its streams.
void VoicePoolDevice::Deliver(synth::SoundJob& job) {
  const ClipId id = job.tag;
  if (auto* e = dynamic_cast<synth::EffectRender*>(&job)) {
    // Adds one only if the device accepted the clip; a refused clip is left out of the logged
    // total.
    made_ += Take(Clips::Name(id), id, e->Take());
  } else if (auto* t = dynamic_cast<synth::TrackStartJob*>(&job)) {
    tracks_[id].start = t->Take();
    ++made_;
  }
  // Done even for a refused clip, or libraryReady() would stay false for good.
  making_.erase(id);
  if (making_.empty()) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loadStart_);
    Log::Line("Audio: " + std::to_string(made_) + " clips ready in " + std::to_string(ms.count()) +
              " ms, made while the game ran");
  }
}

// What waited and can play now plays; what will never come is forgotten.
void VoicePoolDevice::StartWaiting() {
  if (waiting_.empty()) return;
  auto ready = waiting_.TakeReady([&](ClipId c) { return Ready(c); }, [&](ClipId c) { return MayCome(c); });
  for (const auto& w : ready) {
    if (w.oneShot) StartOneShot(w.source, w.clip, w.volume);
    else PlayMain(w.source, w.clip, w.loop, w.volume);
  }
}

bool VoicePoolDevice::silent() const { return opened_ && !HasOutput(); }

int VoicePoolDevice::Upload(const std::map<std::string, synth::Pcm>& clips) {
  if (!HasOutput()) return 0;
  int taken = 0;
  // Take consumes its samples, so the caller's const clip is copied first.
  for (const auto& [name, pcm] : clips) taken += Take(name, Clips::Find(name), synth::Pcm(pcm));
  return taken;
}

void VoicePoolDevice::LoadSoundLibrary(const std::string& resourcesDir, WorkMode mode) {
  libraryDue_ = false;
  if (!HasOutput() || work_) {
    waiting_.Clear();
    return;
  }
  loadStart_ = std::chrono::steady_clock::now();
  std::vector<std::string> errors;
  synth::SoundDefs defs = synth::ReadSoundLibrary(resourcesDir, &errors);
  for (const auto& e : errors) Log::Line("Sound data: " + e);
  work_ = std::make_unique<synth::SoundWork>(mode);
  work_->SetPaused(paused_);
  // Effects first: they are quick, and any of them may be asked for at once.
  for (auto& [name, def] : defs.effects) {
    const ClipId id = Clips::Find(name);
    auto job = std::make_unique<synth::EffectRender>(std::move(def));
    job->tag = id;
    making_.insert(id);
    work_->Add(std::move(job));
  }
  for (auto& [name, def] : defs.tracks) {
    const ClipId id = Clips::Find(name);
    // The definition is copied, not moved: the job needs it now and each later stream again. The
    // null start keeps Ready() false until Deliver fills it in.
    tracks_[id] = {def, nullptr};
    clipGain_[id] = GainOf(name);
    auto job = std::make_unique<synth::TrackStartJob>(def);
    job->tag = id;
    making_.insert(id);
    work_->Add(std::move(job));
  }
  // What the game asked for while it started is made first (the effects
  // among it before the music).
  const auto& asked = waiting_.cues();
  // Runs in reverse because the clip preferred last is made first. Asked for effect A, music M,
  // effect B, it prefers M, B, A, and they are made as A, B, M.
  for (bool music : {true, false})
    for (auto w = asked.rbegin(); w != asked.rend(); ++w)
      if (tracks_.count(w->clip) == (music ? 1u : 0u)) Prefer(w->clip);
  StartWaiting();
}

// `libraryDue_` covers the time before loading, when `making_` is empty only because no job has
// been queued.
bool VoicePoolDevice::libraryReady() const { return !libraryDue_ && making_.empty(); }

int VoicePoolDevice::voiceCount() const { return static_cast<int>(voices_.size()); }

void VoicePoolDevice::Play(int source, ClipId clip, bool loop, float volume) {
  if (silent()) return;
  // Forgotten first, or an older request still waiting could start later and replace this one.
  waiting_.ForgetPlay(source);
  if (Ready(clip)) {
    PlayMain(source, clip, loop, volume);
    return;
  }
  // What the source played gives way at once to what it waits for.
  if (int v = MainVoice(source); v >= 0) Release(v);
  if (!MayCome(clip)) return;
  waiting_.Play(source, clip, loop, volume);
  Prefer(clip);
}

void VoicePoolDevice::PlayOneShot(int source, ClipId clip, float volume) {
  if (silent()) return;
  if (Ready(clip)) {
    StartOneShot(source, clip, volume);
    return;
  }
  if (!MayCome(clip)) return;
  waiting_.PlayOneShot(source, clip, volume);
  Prefer(clip);
}

void VoicePoolDevice::Stop(int source) {
  // Waiting requests go too, or a stopped source would sound once its clip was made.
  waiting_.Forget(source);
  for (int i = 0; i < voiceCount(); ++i)
    if (voices_[i].owner == source) Release(i);
}

bool VoicePoolDevice::IsPlaying(int source) const {
  // A sound still waiting for its clip counts as playing, so the caller does not take it for
  // finished.
  if (waiting_.Waits(source)) return true;
  for (int i = 0; i < voiceCount(); ++i)
    if (voices_[i].owner == source && Sounding(i)) return true;
  return false;
}

void VoicePoolDevice::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Kept even without an output, so that a library loaded later starts its work paused.
  paused_ = paused;
  if (work_) work_->SetPaused(paused);
  if (!HasOutput()) return;
  PauseOutput(paused);
}

void VoicePoolDevice::Pump() {
  if (!HasOutput()) return;
  if (work_) {
    // In slices mode the clips are made here, within a time budget per call, and not while paused;
    // a worker thread's results are only collected below.
    if (work_->mode() == WorkMode::Slices && !paused_) work_->RunSlice(kSliceBudget);
    for (auto& job : work_->TakeFinished()) Deliver(*job);
  }
  // Comes after delivery, so a clip finished in this call is heard without waiting for the next
  // one.
  StartWaiting();
  for (int i = 0; i < voiceCount(); ++i) {
    if (voices_[i].owner < 0) continue;
    if (!PumpVoice(i)) Release(i);
  }
}

}  // namespace sv::desktop
