// Makes the advert controllers and the banner blinker known to the scene data.
#pragma once

void RegisterAdsComponents();
