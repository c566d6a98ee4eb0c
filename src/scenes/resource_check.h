// What the game cannot start without in its resources folder, checked before
// any window opens: the folder itself, the play scene, templates and pictures.
#pragma once
#include <string>

// One message naming everything missing; empty when the folder will do.
std::string MissingResources(const std::string& root);
