/*
 * Ties three component classes to the text names under which the component registry knows them.
 */
#include "scenes/ads_components.h"

#include "ads/ad_effect.h"
#include "ads/admob1.h"
#include "ads/admob2.h"
#include "platform/data.h"

void RegisterAdsComponents() {
  sv::Components::Register<Admob1>("Admob1");
  sv::Components::Register<Admob2>("Admob2");
  sv::Components::Register<ADEffect>("ADEffect");
}
