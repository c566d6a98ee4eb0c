// Device vibration: a one-shot of a given length at the default amplitude.
#pragma once
#include <functional>

namespace sv::Vibration {
void Prepare();
void OneShot(int milliseconds);
int requestCount();  // one-shots asked for since start (tests)
void SetHandler(std::function<void(int)> h);  // the backend's rumble / vibrate
}  // namespace sv::Vibration
