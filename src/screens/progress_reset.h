// Starting over: the saved progress goes back to the first stage with no
// score, three bombs and power 1. The title, the end scene and the play
// scene's pause menu reset it alike.
#pragma once

namespace FreshStart {
constexpr int kStage = 0;  // stage index: the player sees stage 1
constexpr float kScore = 0;
constexpr int kBombs = 3;
constexpr int kPower = 1;
}  // namespace FreshStart

// Stores the fresh values under "Stage", "Score", "Boom" and "Power", then
// flushes the store once.
void ResetSavedProgress();
