#include "platform/host/web/browser_store.h"

#include <cstdlib>

#include "platform/core/log.h"

extern "C" {
// The stored text (to be freed) or null; web_host.js.
char* kiv_web_storage_read(const char* key);
// 0 written, 1 the storage is full, 2 there is no storage.
int kiv_web_storage_write(const char* key, const char* value);
}

namespace platform {

BrowserStore::BrowserStore(std::string key) : key_(std::move(key)) {
    char* text = kiv_web_storage_read(key_.c_str());
    if (!text) return;
    if (!FromText(text)) Log::Error("The browser's stored data could not be read; starting afresh.");
    std::free(text);
}

bool BrowserStore::Save() {
    ++saves_;
    const std::string text = ToText();
    switch (kiv_web_storage_write(key_.c_str(), text.c_str())) {
        case 0: return true;
        case 1: Log::Error("The browser's storage is full; this save is kept in memory only."); return false;
        default: Log::Error("The browser's storage is unavailable; this save is kept in memory only."); return false;
    }
}

}  // namespace platform
