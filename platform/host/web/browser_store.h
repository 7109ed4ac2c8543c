#pragma once
// The key-value store of the web build: the entries live in memory and every save writes
// them through to the browser's local storage as one JSON text under one key. A full or
// unavailable storage logs a line and the game goes on with the entries in memory.
#include <string>

#include "platform/store/pref_store.h"

namespace platform {

class BrowserStore final : public PrefStore {
public:
    // Reads what an earlier visit saved under the key, when there is anything.
    explicit BrowserStore(std::string key = "kiv.store");
    bool Save() override;
    const std::string& StorageKey() const { return key_; }

private:
    std::string key_;
};

}  // namespace platform
