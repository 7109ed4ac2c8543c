#pragma once
// The panel that asks the player to confirm the picked number.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::mtsnt {

class GameControl;

class AnswerMenu final : public platform::Component {
public:
    void OnStarted() override;
    // Shows the picked text with both buttons ready.
    void Open(GameControl& gameControl, const std::string& selectedValue);
    void Close();
    void OnConfirmBtnClick();
    void OnCancelBtnClick();
    bool IsOpen() const { return GetObject().IsShown(); }
    const char* TypeName() const override { return "AnswerMenu"; }

    // Set by the scene.
    platform::Ref<platform::Label> _resultText;
    platform::Ref<platform::Button> _confirmBtn;
    platform::Ref<platform::Button> _cancelBtn;
    // Set by Open.
    platform::Ref<GameControl> _gameControl;
};

}  // namespace kiv::mtsnt
