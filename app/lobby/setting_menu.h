/*
 * Holds the references that MakeSettingMenu fills while building the dialog and OnStarted reads to
 * show and wire the switches. The builder must therefore have filled them before the component
 * starts.
 */
#pragma once
// The settings screen: three switches saved the moment they change.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::lobby {

class SettingMenu final : public platform::Component {
public:
    void OnStarted() override;
    void Close();
    const char* TypeName() const override { return "SettingMenu"; }

    platform::Ref<platform::Toggle> _bgmToggle;
    platform::Ref<platform::Toggle> _sfxToggle;
    platform::Ref<platform::Toggle> _vibrateToggle;
    platform::Ref<platform::Button> _congDongButton;
    platform::Ref<platform::Button> _closeBtn;
};

SettingMenu& MakeSettingMenu(platform::Object& parent);
inline const platform::Template<SettingMenu> kSettingMenu = MakeSettingMenu;

}  // namespace kiv::lobby
