// Lives as the director sees them, the death sequence that leads to the end
// scene once no life is left, and the game-over panel's operations.
#include "director/game_manager.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {
constexpr sv::Color kIconShown{1, 1, 1, 1};
constexpr sv::Color kIconHidden{1, 1, 1, 0};
constexpr float kFadeDelay = 4.f;      // no lives left -> the screen fades out
constexpr float kEndSceneDelay = 3.f;  // fade-out -> the end scene
}  // namespace

void GameManager::UpdateLifeIcon(int life) {
  for (size_t i = 0; i < lifeImage.size() && i < 3; ++i)
    if (sv::UIImage* icon = lifeImage[i].get()) icon->color = kIconHidden;
  for (int i = 0; i < life && i < static_cast<int>(lifeImage.size()) && i < 3; ++i)
    if (sv::UIImage* icon = lifeImage[i].get()) icon->color = kIconShown;
  energy = life < 0 ? 0 : static_cast<float>(life);
}

void GameManager::CheckEnergy(float lifeCount) { energy = lifeCount < 0 ? 0 : lifeCount; }

void GameManager::CheckPlayerDie() {
  switch (playerDieStep) {
    case 0:
      if (energy == 0)
        playerDieStep = 1;
      else
        playerDieTime = 0;
      break;
    case 1:
      playerDieTime += sv::Time::deltaTime();
      if (playerDieTime >= kFadeDelay) {
        if (sv::Animator* fade = fadeAnim.get()) fade->SetTrigger("Out");
        playerDieStep = 2;
        playerDieTime = 0;
      }
      break;
    case 2:
      playerDieTime += sv::Time::deltaTime();
      if (playerDieTime >= kEndSceneDelay) {
        GotoEndScene();
        playerDieStep = 3;
        playerDieTime = 0;
      }
      break;
    default:
      break;  // the scene is being replaced
  }
}

void GameManager::GameOver() { Invoke("GameOver2", 2.f); }

void GameManager::GameOver2() {
  if (sv::GameObject* panel = gameOverSet.get()) panel->SetActive(true);
}

bool GameManager::CheckGameOver() const {
  sv::GameObject* panel = gameOverSet.get();
  return panel && panel->activeSelf();
}

// The new director resumes from the saved progress: the last saved stage.
void GameManager::GameRetry() { sv::SceneManager::LoadScene("GameScene"); }
