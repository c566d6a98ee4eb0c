// Makes every behaviour class known to the scene data by its class name.
#pragma once

void RegisterComponents();
