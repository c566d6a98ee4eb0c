/*
 * Starts the clip from its beginning each time the object is enabled, and stops it once the sound
 * setting goes off.
 */
#include "sound/laser_sound.h"

#include "data/global_data.h"
#include "platform/data.h"

namespace {
// Missing global data counts as sound off.
bool SoundOn() { return GlobalData::instance && GlobalData::instance->flagSoundOn; }
}  // namespace

void LaserSound::Load(const sv::Props& p, sv::Loader&) { LaserAttackSound = p.Clip("LaserAttackSound", LaserAttackSound); }

void LaserSound::Awake() { LaserSource = gameObject().sound(); }

void LaserSound::OnEnable() {
  if (!SoundOn() || !LaserSource) return;
  LaserSource->Stop();
  LaserSource->clip = LaserAttackSound;
  LaserSource->Play();
}

// Turning the setting back on does not resume the hum; the next enable does.
void LaserSound::Update() {
  if (!SoundOn() && LaserSource && LaserSource->isPlaying()) LaserSource->Stop();
}
