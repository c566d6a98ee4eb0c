/*
 * Ties the names of the play scene's behaviours, as scene data spells them, to the C++ classes
 * that carry them out.
 */
#include "scenes/components.h"

#include "data/global_data.h"
#include "director/game_manager.h"
#include "projectiles/bullet.h"
#include "projectiles/item.h"
#include "enemies/beam_effect_enemy.h"
#include "enemies/center.h"
#include "enemies/enemy.h"
#include "enemies/station.h"
#include "enemies/station_demo.h"
#include "platform/data.h"
#include "player/follower.h"
#include "player/player.h"
#include "pools/object_manager.h"

// The name is plain text and not taken from the type, so renaming a class in C++ leaves this
// string as it was. A new class needs its header included above and a line here.
void RegisterComponents() {
  sv::Components::Register<GameManager>("GameManager");
  sv::Components::Register<ObjectManager>("ObjectManager");
  sv::Components::Register<Player>("Player");
  sv::Components::Register<Follower>("Follower");
  sv::Components::Register<Enemy>("Enemy");
  sv::Components::Register<Station>("Station");
  sv::Components::Register<Center>("Center");
  sv::Components::Register<StationDemo>("StationDemo");
  sv::Components::Register<BeamEffectEnemy>("BeamEffectEnemy");
  sv::Components::Register<Bullet>("Bullet");
  sv::Components::Register<Item>("Item");
  sv::Components::Register<GlobalData>("GlobalData");
}
