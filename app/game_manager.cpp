/*
 * Loads the settings and player records from the preference store, keeps them in memory and writes
 * them back as JSON. OnCreated makes the first living manager reachable through _i and destroys a
 * later copy before it touches engine or records. Both save methods store the text, flush the
 * store and then fire onRecordsChanged, so a listener rereading a record sees the new values.
 * DeviceRegister saves through the same path, so that notice comes before its own callback.
 */
#include "app/game_manager.h"

#include "platform/core/log.h"
#include "platform/store/pref_store.h"

namespace kiv {

using namespace platform;

GameManager* GameManager::_i = nullptr;

void GameManager::OnCreated() {
    // Must run before _i is assigned, while it still names an earlier manager. One that is already
    // being destroyed counts as absent, so a new manager can take its place.
    if (HasGameManager()) {
        GetObject().Destroy();
        return;
    }
    _i = this;
    Engine& e = Engine::Current();
    e.targetFrameRate = 60;
    e.sleepTimeout = -1;
    e.vSyncCount = 0;
    LoadSettingData();
    LoadPlayerData();
    GetObject().KeepAcrossScenes();
}

void GameManager::OnDestroyed() {
    // A duplicate also ends up here while _i names the first manager; clearing it unconditionally
    // would lose the live instance.
    if (_i == this) _i = nullptr;
}

void GameManager::LoadSettingData() {
    PrefStore& store = Engine::Current().Store();
    if (store.HasKey(Constant::SETTING_KEY)) {
        // Parsed into a local and copied only on success, so a failed read cannot leave a
        // half-filled record in _settingData.
        lobby::SettingData read;
        if (FromJson(store.GetString(Constant::SETTING_KEY), read)) {
            _settingData = read;
            return;
        }
        Log::Error("The stored settings could not be read; the first-start settings are used.");
    }
    lobby::SettingData first;
    first.SFX = true;
    first.BGM = true;
    first.VIBRATE = true;
    first.RATED = false;
    // Saving writes the defaults to the store at once. Unreadable settings are therefore
    // overwritten, unlike an unreadable player record.
    SaveSetting(first);
}

void GameManager::LoadPlayerData() {
    // A stored record is read back; otherwise the guest record lives in memory only. A stored
    // text that cannot be read is left in the store untouched until the player registers.
    PrefStore& store = Engine::Current().Store();
    // Reset before the early return, so a missing key and a failed read both end with the default
    // record.
    _playerData = data::PlayerData{};
    if (!store.HasKey(Constant::PLAYER_DATA)) return;
    data::PlayerData read;
    if (FromJson(store.GetString(Constant::PLAYER_DATA), read))
        _playerData = read;
    else
        Log::Error("The stored player record could not be read; playing as a guest.");
}

void GameManager::SaveSetting(lobby::SettingData& settingData) {
    _settingData = settingData;
    PrefStore& store = Engine::Current().Store();
    store.SetString(Constant::SETTING_KEY, ToJson(_settingData));
    store.Save();
    if (onRecordsChanged) onRecordsChanged();
}

void GameManager::SavePlayerData() {
    PrefStore& store = Engine::Current().Store();
    store.SetString(Constant::PLAYER_DATA, ToJson(_playerData));
    store.Save();
    if (onRecordsChanged) onRecordsChanged();
}

void GameManager::CheckRegister() { Scenes::Load("LobbyScene"); }

namespace {
// Cuts whitespace at both ends and keeps it inside: for " An \n", a = 1 and b = 2, giving "An".
// Text of nothing but whitespace gives an empty string.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}
}  // namespace

// The callback runs before this returns: false for a blank name, with record and store unchanged,
// or true after the save.
void GameManager::DeviceRegister(const std::string& displayName, std::function<void(bool)> callback) {
    if (!_loadingMenu && _loadingMenuPref) {
        Object& parent = _uiRoot ? *_uiRoot : GetObject();
        _loadingMenu = Create(_loadingMenuPref, parent);
    }
    const std::string name = Trim(displayName);
    // The registration is local: it answers at once, and the overlay goes again.
    if (_loadingMenu) _loadingMenu->Close();
    if (name.empty()) {
        if (callback) callback(false);
        return;
    }
    _playerData.Displayname = name;
    SavePlayerData();
    if (callback) callback(true);
}

}  // namespace kiv
