// Registers the backdrop, sound and small-effect behaviours by name.
#pragma once
void RegisterEffectComponents();
