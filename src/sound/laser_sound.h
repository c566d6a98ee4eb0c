// The hum of a laser while its object is active.
#pragma once
#include "platform/audio.h"
#include "platform/object.h"

class LaserSound : public sv::Behaviour {
 public:
  sv::ClipId LaserAttackSound = sv::kNoClip;
  sv::SoundSource* LaserSource = nullptr;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
