// The HUD: total score, stage number, bomb icons and the bomb button.
#include "director/game_manager.h"
#include "director/number_format.h"
#include "player/player.h"

namespace {
// Only alpha differs between the two colours, so an icon is hidden by turning transparent while
// its object stays active.
constexpr sv::Color kIconShown{1, 1, 1, 1};
constexpr sv::Color kIconHidden{1, 1, 1, 0};
}  // namespace

void GameManager::DispTotalScore() {
  Player* p = PlayerShip();
  if (sv::UIText* t = scoreText.get()) t->text = FormatGrouped(p ? p->score : 0);
}

void GameManager::StageUpdate() {
  // The stage counter starts at 0, so stage 0 reads "STAGE 1".
  if (sv::UIText* t = stageText.get()) t->text = "STAGE " + FormatGrouped(stage + 1);
}

void GameManager::UpdateBoomIcon(int boomCount) {
  for (size_t i = 0; i < boomImage.size() && i < 3; ++i)
    if (sv::UIImage* icon = boomImage[i].get()) icon->color = kIconHidden;
  // Every icon was cleared above, so a count of 2 shows icons 0 and 1 and leaves icon 2 clear.
  for (int i = 0; i < boomCount && i < static_cast<int>(boomImage.size()) && i < 3; ++i)
    if (sv::UIImage* icon = boomImage[i].get()) icon->color = kIconShown;
  BoomButtonControl(boomCount);
}

void GameManager::BoomButtonControl(int Count) {
  if (sv::GameObject* button = boomButtonSet.get()) button->SetActive(Count != 0);
}
