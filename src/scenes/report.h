// A one-line JSON picture of the running game, for the headless command line.
#pragma once
#include <string>

std::string GameReportJson(long frames, double seconds);
