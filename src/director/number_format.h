// Whole numbers with thousands grouped ("1,500"), as the HUD and panels show them.
#pragma once
#include <string>

std::string FormatGrouped(double value);
