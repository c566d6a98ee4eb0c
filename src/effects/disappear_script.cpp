/*
 * Schedules its object's destruction once, at start, after the loaded delay.
 */
#include "effects/disappear_script.h"

#include "platform/data.h"

void DisappearScript::Load(const sv::Props& p, sv::Loader&) { time = p.Float("time", time); }

void DisappearScript::Start() { sv::Destroy(&gameObject(), time); }
