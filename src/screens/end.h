// The end scene's controller, after a game over: the game-over title at
// 1.5 s, the end menu at 3 s (play again, a new game, quit, and a rewarded
// advert), and the reward panel that leads back into play with 40 s
// power-ups. The back key quits unless the reward panel shows.
#pragma once
#include "platform/data.h"
#include "platform/object.h"
#include "platform/ui.h"

class End : public sv::Behaviour {
 public:
  sv::ObjRef EndTitle;
  sv::ObjRef EndMenu;
  sv::ObjRef EndMenuNoAd;  // a menu without the advert; nothing shows it
  sv::ObjRef RewardTitle;
  sv::ObjRef RewardMenu;
  // What the game ended on, shown with the title.
  sv::Ref<sv::UIText> scoreText;
  sv::Ref<sv::UIText> stageText;

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Start() override;
  void Update() override;
  const sv::MethodTable* Methods() const override;

  void ShowEndTitle();
  void ShowEndMenu();
  void CheckESCButton();
  void RewardPanelDisp();
  void GameStart();
  void GameInit();
  void GameExit();
  void GameInfoInitial();
  // The new-game button: the progress is reset, then play starts at stage 1.
  void NewGame();

 private:
  void ShowFinalScore();
};
