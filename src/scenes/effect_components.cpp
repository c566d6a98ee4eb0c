/*
 * Ties the names of the backdrop, sound and small-effect behaviours, as scene data spells them, to
 * their C++ classes, apart from the registration of the game's own actors.
 */
#include "scenes/effect_components.h"

#include "backdrop/back_ground.h"
#include "sound/bgm_manager.h"
#include "sound/laser_sound.h"
#include "backdrop/random_back_ground.h"
#include "sound/sound_manager.h"
#include "effects/alpha_effects.h"
#include "effects/beam_effect.h"
#include "effects/beam_effect_unit.h"
#include "effects/shleld_effect.h"
#include "effects/camera_control.h"
#include "effects/disappear_script.h"
#include "effects/glow.h"
#include "platform/data.h"

// Register needs the full class, hence one header for each group of names above. The strings are
// separate from the types: changing one side does not change the other.
void RegisterEffectComponents() {
  sv::Components::Register<BackGround>("BackGround");
  sv::Components::Register<RandomBackGround>("RandomBackGround");
  sv::Components::Register<SoundManager>("SoundManager");
  sv::Components::Register<BgmManager>("BgmManager");
  sv::Components::Register<LaserSound>("LaserSound");
  sv::Components::Register<AlphaEffects>("AlphaEffects");
  sv::Components::Register<BeamEffect>("BeamEffect");
  sv::Components::Register<BeamEffectUnit>("BeamEffectUnit");
  // Scene data has to use exactly this spelling.
  sv::Components::Register<ShleldEffect>("ShleldEffect");
  sv::Components::Register<Glow>("Glow");
  sv::Components::Register<DisappearScript>("DisappearScript");
  sv::Components::Register<CameraControl>("CameraControl");
}
