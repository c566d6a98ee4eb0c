/*
 * Turns its object 30 degrees per second, whatever the frame rate.
 */
#include "enemies/station_demo.h"

#include "platform/time.h"

void StationDemo::Update() { gameObject().Rotate(30.f * sv::Time::deltaTime()); }
