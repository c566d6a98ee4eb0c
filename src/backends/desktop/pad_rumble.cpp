/*
 * Passes vibration requests to `pads`, held by reference, so the pads must outlive this object.
 */
#include "backends/desktop/pad_rumble.h"

#include "platform/vibration.h"

namespace sv::desktop {

PadRumble::PadRumble(GamePads& pads) {
  Vibration::SetHandler([&pads](int ms) { pads.Rumble(ms); });
}

PadRumble::~PadRumble() { Vibration::SetHandler(nullptr); }

}  // namespace sv::desktop
