#pragma once
// The long-lived manager: engine settings, the settings record and the player record.
#include <functional>
#include <string>

#include "app/dialogs.h"
#include "app/records.h"
#include "platform/core/engine.h"

namespace kiv {

namespace lobby {
class RegisterMenu;
}

class GameManager final : public platform::Component {
public:
    static GameManager* _i;

    void OnCreated() override;
    void OnDestroyed() override;

    lobby::SettingData& SettingData() { return _settingData; }
    data::PlayerData& PlayerData() { return _playerData; }
    void SaveSetting(lobby::SettingData& settingData);
    void SavePlayerData();
    void CheckRegister();
    // Registers the player on this device: the trimmed name becomes the display name.
    void DeviceRegister(const std::string& displayName, std::function<void(bool)> callback);
    const char* TypeName() const override { return "GameManager"; }

    // Set in the scene.
    platform::Template<lobby::RegisterMenu> registerMenuPref;
    platform::Template<LoadingMenu> _loadingMenuPref;
    platform::Ref<LoadingMenu> _loadingMenu;
    // Where templates made by the manager go (a UI root of the start scene).
    platform::Ref<platform::Object> _uiRoot;

    // Fired after either record changes (the lobby and the audio follow it).
    std::function<void()> onRecordsChanged;

private:
    void LoadSettingData();
    void LoadPlayerData();
    lobby::SettingData _settingData;
    data::PlayerData _playerData;
};

// True when the instance exists and is not being destroyed.
inline bool HasGameManager() { return GameManager::_i && !GameManager::_i->GetObject().IsDestroyed(); }

}  // namespace kiv
