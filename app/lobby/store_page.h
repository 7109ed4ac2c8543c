#pragma once
// The app's page in the phone's store, opened by the rating menu. The app id is kept once,
// here; both addresses are made from it.
#include <string>

namespace kiv::lobby {

inline constexpr const char* kStoreAppId = "kiv";

// "market://details?id=kiv": the store app's own link, for hosts that can open it.
std::string StoreAppUrl();
// The same page on the store's web site, for hosts that cannot (desktop, browser).
std::string StoreWebUrl();

// Whether this host opens store-app links. Off by default: none of the hosts in this tree
// (desktop, browser, headless) can; a phone host turns it on.
bool& HostOpensStoreAppLinks();

// Opens the page through the engine with the address this host can open.
void OpenStorePage();

}  // namespace kiv::lobby
