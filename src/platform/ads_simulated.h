// The built-in simulated advertising service, the default of the game: loads
// fill after a short delay, and showing an advert puts a full-screen advert
// card (template "AdCard", see platform/ad_card.h) over the game for a few
// seconds. While the card is up the game is paused (time scale 0, its sound
// paused) and every tap goes to the card; closing it restores the time scale
// it found. A rewarded advert pays out only when watched to the end.
#pragma once
#include <memory>

#include "platform/ads.h"
#include "platform/ads_config.h"

namespace sv::Ads {

// Also makes the card's behaviour known to the scene data.
std::unique_ptr<Provider> MakeSimulatedProvider(const SimulatedOptions& options);

}  // namespace sv::Ads
