/*
 * Builds both addresses of the store page and gives the engine the one chosen by the host's flag.
 */
#include "app/lobby/store_page.h"

#include "platform/core/engine.h"

namespace kiv::lobby {

std::string StoreAppUrl() { return std::string("market://details?id=") + kStoreAppId; }

std::string StoreWebUrl() { return std::string("https://play.google.com/store/apps/details?id=") + kStoreAppId; }

// Returns a reference, so a host switches it by assignment: HostOpensStoreAppLinks() = true.
bool& HostOpensStoreAppLinks() {
    static bool opens = false;
    return opens;
}

void OpenStorePage() {
    platform::Engine::Current().OpenUrl(HostOpensStoreAppLinks() ? StoreAppUrl() : StoreWebUrl());
}

}  // namespace kiv::lobby
