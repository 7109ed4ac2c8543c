/*
 * Turns ad responses and failures into JSON text for the log and forwards the static Load calls to
 * the matching method of the service.
 */
#include "platform/ads/ad_service.h"

#include <nlohmann/json.hpp>

namespace platform::ads {
namespace {
// ordered_json keeps the keys in the order written here, where plain json would sort them.
nlohmann::ordered_json ResponseJson(const ResponseDetails& r) {
    return {{"responseId", r.responseId}, {"source", r.source}};
}
}  // namespace

std::string ResponseDetails::ToString() const { return ResponseJson(*this).dump(); }

std::string AdFailure::ToString() const {
    nlohmann::ordered_json j = {{"code", code}, {"domain", domain}, {"message", message}};
    // The key is there even without response details, as null.
    j["response"] = response ? ResponseJson(*response) : nlohmann::ordered_json(nullptr);
    return j.dump();
}

void Interstitial::Load(AdService& service, const std::string& unitId, const LoadRequest& request, LoadDone done) {
    service.LoadInterstitial(unitId, request, std::move(done));
}

void Rewarded::Load(AdService& service, const std::string& unitId, const LoadRequest& request, LoadDone done) {
    service.LoadRewarded(unitId, request, std::move(done));
}

}  // namespace platform::ads
