/*
 * Turns the JSON text built into the app into an AdsConfig and makes the house-ads service from
 * it. ParseAdsConfig begins with a struct full of defaults and overwrites just the fields it
 * finds, through Read and ParseColor. AdsConfiguration parses the built-in text once, logs an
 * error if there was one and keeps the result for as long as the program runs.
 */
#include "app/ads/ads_config.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace kiv {

extern const char kAdUnitsText[];

namespace {

using nlohmann::json;

// Leaves out untouched when the key is absent or null, so the caller's default stands. A value of
// the wrong type makes get throw, which ends the whole parse.
template <class T>
void Read(const json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}

platform::Color ParseColor(const std::string& hex, platform::Color fallback) {
    if (hex.size() != 7 || hex[0] != '#') return fallback;
    try {
        size_t used = 0;
        const unsigned long v = std::stoul(hex.substr(1), &used, 16);
        // stoul stops at the first character it cannot use: "#12345g" uses 5 of the 6, so the
        // fallback is returned.
        if (used != 6) return fallback;
        return platform::Color::Rgb(static_cast<uint32_t>(v));
    } catch (...) {
        return fallback;
    }
}

}  // namespace

AdsConfig ParseAdsConfig(std::string_view text, std::string* error) {
    AdsConfig config;
    try {
        const json j = json::parse(text);
        if (!j.is_object()) throw std::runtime_error("the configuration is not an object");
        if (auto units = j.find("units"); units != j.end()) {
            Read(*units, "banner", config.units.banner);
            Read(*units, "interstitial", config.units.interstitial);
            Read(*units, "rewarded", config.units.rewarded);
        }
        if (auto house = j.find("house"); house != j.end()) {
            auto& h = config.house;
            Read(*house, "loadDelaySeconds", h.loadDelay);
            Read(*house, "closeDelaySeconds", h.closeDelay);
            Read(*house, "rewardSeconds", h.rewardSeconds);
            if (auto reward = house->find("reward"); reward != house->end()) {
                Read(*reward, "type", h.reward.type);
                Read(*reward, "amount", h.reward.amount);
            }
            if (auto promos = house->find("promos"); promos != house->end()) {
                for (const json& p : *promos) {
                    platform::ads::HousePromo promo;
                    Read(p, "title", promo.title);
                    Read(p, "tagline", promo.tagline);
                    Read(p, "mark", promo.mark);
                    std::string colour;
                    Read(p, "color", colour);
                    promo.color = ParseColor(colour, promo.color);
                    // A promo without a title is dropped; its other fields may be missing.
                    if (!promo.title.empty()) h.promos.push_back(std::move(promo));
                }
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        // A fresh object, because config may already be partly filled when a later field throws.
        return AdsConfig{};
    }
    return config;
}

const AdsConfig& AdsConfiguration() {
    static const AdsConfig config = [] {
        std::string error;
        AdsConfig c = ParseAdsConfig(kAdUnitsText, &error);
        if (!error.empty()) platform::Log::Error("The ads configuration could not be read: " + error);
        return c;
    }();
    return config;
}

std::shared_ptr<platform::ads::AdService> MakeHouseAds() {
    return std::make_shared<platform::ads::HouseAds>(AdsConfiguration().house);
}

}  // namespace kiv
