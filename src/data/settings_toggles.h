// The settings menus show each setting as a pair of toggles, On and Off, of
// which exactly one is lit. Both the title and the play scene refresh them
// from the flags of GlobalData when their settings menu opens.
#pragma once
#include "platform/object.h"

// Lights `on` when `flag` is set and `off` otherwise. Only the toggles' states
// change: nothing they are bound to is called, so no setting switches.
void ShowTogglePair(sv::ObjRef on, sv::ObjRef off, bool flag);
