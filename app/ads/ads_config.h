#pragma once
// The ads configuration: the three ad unit identifiers of the ads account and the house ads'
// settings and promos. It is one file, app/ads/ad_units.json, built into the app and read at
// start; its identifiers are test units, so no account key lives in the code.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_service.h"
#include "platform/ads/house_ads.h"

namespace kiv {

struct AdUnits {
    std::string banner = "house-test/banner";
    std::string interstitial = "house-test/interstitial";
    std::string rewarded = "house-test/rewarded";
};

struct AdsConfig {
    AdUnits units;
    platform::ads::HouseAdsOptions house;
};

// Reads a configuration text; what is missing keeps its default. On a text that is not a
// configuration, returns the defaults and says why in *error.
AdsConfig ParseAdsConfig(std::string_view json, std::string* error = nullptr);
// The configuration built into the app, read on first use.
const AdsConfig& AdsConfiguration();
// The house-ads service set up from that configuration: what the start scene gives its ads
// manager.
std::shared_ptr<platform::ads::AdService> MakeHouseAds();

}  // namespace kiv
