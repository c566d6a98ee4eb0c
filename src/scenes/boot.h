// Starting the game: every component class and scene is registered, the
// cross-scene data object is made, then the first scene loads.
#pragma once
#include <string>

void RegisterGame();                           // registers every component class and the scenes
void BootGame(const std::string& firstScene);  // GlobalData first, its settings loaded, then the scene
