/*
 * Overwrites four progress keys in the store and leaves every other key as it was.
 */
#include "screens/progress_reset.h"

#include "platform/store.h"

void ResetSavedProgress() {
  sv::Store::SetInt("Stage", FreshStart::kStage);
  sv::Store::SetFloat("Score", FreshStart::kScore);
  sv::Store::SetInt("Boom", FreshStart::kBombs);
  sv::Store::SetInt("Power", FreshStart::kPower);
  sv::Store::Flush();
}
