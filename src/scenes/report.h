// A one-line JSON picture of the running game, for the headless command line.
#pragma once
#include <string>

std::string GameReportJson(long frames, double seconds);

// The stage being played as the player sees it (1 is the first); 0 outside the play scene.
int PlayedStage();
