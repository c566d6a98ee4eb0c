// The title scene's controller: the program's first scene, with the main
// menu (start, settings, quit), the settings menu and the confirmation for
// resetting the saved progress. The back key quits at once.
#pragma once
#include "platform/data.h"
#include "platform/object.h"

class Intro : public sv::Behaviour {
 public:
  sv::ObjRef MainMenuSet;
  sv::ObjRef ConfigMenuSet;
  sv::ObjRef InitMenuSet;
  sv::ObjRef ToggleBGMOn, ToggleBGMOff;
  sv::ObjRef ToggleSoundOn, ToggleSoundOff;
  sv::ObjRef ToggleVibrationOn, ToggleVibrationOff;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Start() override;
  void Update() override;
  const sv::MethodTable* Methods() const override;

  void CheckESCButton();
  void GameStart();
  void GameExit();
  void GameInfoInitial();

  // Settings and reset menus.
  void LoadToggleConfigData();
  void GameConfig();
  void DoBGMOn();
  void DoBGMOff();
  void DoSoundOn();
  void DoSoundOff();
  void DoVibrationOn();
  void DoVibrationOff();
  void ConfigOK();
  void ConfigInit();
  void InitYes();
  void InitNo();
};
