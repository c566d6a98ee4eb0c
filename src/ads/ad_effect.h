// Makes an advert banner blink: hidden for half a second, shown for half a
// second, for as long as this object runs its routines. Put it on an object
// that stays active (not on the banner itself: hiding that would stop it).
#pragma once
#include "platform/object.h"
#include "platform/routine.h"

class ADEffect : public sv::Behaviour {
 public:
  sv::ObjRef BG;

  void Start() override;
  void Load(const sv::Props& p, sv::Loader& l) override;
  sv::Routine BlinkBanner();
};
