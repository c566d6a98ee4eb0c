/*
 * Registers the game first, then boots the scene asked for.
 */
#include "scenes/boot.h"
#include "support/harness.h"

namespace svtest {

void Harness::Boot(const std::string& scene) {
  RegisterGame();
  BootGame(scene);
}

}  // namespace svtest
