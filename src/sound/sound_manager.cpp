/*
 * PlaySound turns a cue name into a clip and plays it once over whatever already sounds. The name
 * "warning" also arms a repeat, which Update counts down frame by frame and then plays. The flag,
 * the counter and the time are shared between the two.
 */
#include "sound/sound_manager.h"

#include "data/global_data.h"
#include "platform/data.h"
#include "platform/time.h"

sv::Ref<SoundManager> SoundManager::instance;

void SoundManager::Load(const sv::Props& p, sv::Loader&) {
  Explosion = p.Clip("Explosion", Explosion);
  Shoot = p.Clip("Shoot", Shoot);
  GetItem = p.Clip("GetItem", GetItem);
  StartSound = p.Clip("StartSound", StartSound);
  GoodItem = p.Clip("GoodItem", GoodItem);
  Warning = p.Clip("Warning", Warning);
  Warning2 = p.Clip("Warning2", Warning2);
}

void SoundManager::Awake() {
  // The first player to wake takes the reference, and a later one leaves it alone while it is
  // still valid.
  if (!instance) instance = sv::Ref<SoundManager>(this);
}

void SoundManager::Start() { myAudio = gameObject().sound(); }

void SoundManager::PlaySound(std::string_view audioName) {
  if (!GlobalData::instance || !GlobalData::instance->flagSoundOn || !myAudio) return;
  sv::ClipId clip = sv::kNoClip;
  if (audioName == "explosion") clip = Explosion;
  else if (audioName == "shoot") clip = Shoot;
  else if (audioName == "getitem") clip = GetItem;
  else if (audioName == "gooditem") clip = GoodItem;
  else if (audioName == "warning") clip = Warning;
  else if (audioName == "warning2") clip = Warning2 != sv::kNoClip ? Warning2 : Warning;
  else return;  // not a cue of ours: nothing plays
  myAudio->PlayOneShot(clip);
  // The name decides, not the clip: "warning2" sounds once even when it falls back on the main
  // warning's clip.
  if (audioName == "warning") {
    flagRetrySound = true;
    ctrRetrySound = 1;
    // A second warning 1 s after the first starts the wait again, so one repeat follows, 2.5 s
    // after the first.
    time = 0;
  }
}

void SoundManager::StopSound() {
  if (myAudio) myAudio->Stop();
}

// The warning's repeat, 1.5 s after the latest "warning".
void SoundManager::Update() {
  if (!flagRetrySound) return;
  time += sv::Time::deltaTime();
  if (time < 1.5f) return;
  time = 0;
  if (myAudio) myAudio->PlayOneShot(Warning);
  // PlaySound sets the counter to 1, so the first repeat brings it to 0 and disarms the flag.
  if (--ctrRetrySound <= 0) flagRetrySound = false;
}
