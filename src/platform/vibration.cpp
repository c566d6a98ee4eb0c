// One-shot vibrations, handed to the backend (pad rumble, the browser's vibrate).
#include "platform/vibration.h"

namespace sv::Vibration {
namespace {
int gCount = 0;
std::function<void(int)>& Handler() {
  static std::function<void(int)>* h = new std::function<void(int)>();
  return *h;
}
}  // namespace
void Prepare() {}
void OneShot(int ms) {
  ++gCount;
  if (Handler()) Handler()(ms);
}
int requestCount() { return gCount; }
void SetHandler(std::function<void(int)> h) { Handler() = std::move(h); }
}  // namespace sv::Vibration
