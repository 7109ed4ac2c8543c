#pragma once
// The watch-an-ad menu in front of a game that is entered after a rewarded advertisement.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv {

class WATPMenu final : public platform::Component {
public:
    // Wires the two buttons for this scene.
    void Open(std::string sceneName);
    // The reward handler: loads the remembered scene at once.
    void OnRewarded(bool success);
    const std::string& SceneName() const { return sceneName_; }
    const char* TypeName() const override { return "WATPMenu"; }

    platform::Ref<platform::Button> _closeBtn;
    platform::Ref<platform::Button> _acceptButton;
    platform::Ref<platform::Label> _messageText;
    platform::Ref<platform::Picture> _gameIcon;

private:
    void OnAcceptButtonClick();
    std::string sceneName_;
};

WATPMenu& MakeWATPMenu(platform::Object& parent);
inline const platform::Template<WATPMenu> kWATPMenu = MakeWATPMenu;

}  // namespace kiv
