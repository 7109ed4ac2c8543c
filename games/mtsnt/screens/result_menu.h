#pragma once
// The panel that shows the verdict, both answers and the time, with retry and a way to look at
// the solution on the board.
#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::mtsnt {

class GameControl;

inline constexpr const char* CORRECT_TEXT = "Đúng";
inline constexpr const char* WRONG_TEXT = "Sai";

class ResultMenu final : public platform::Component {
public:
    void OnStarted() override;
    void Open(GameControl& gameControl, const std::string& yourAnswer, const std::string& playedTime,
              const std::string& correctAnswer);
    void OnRetryBtnClick();
    void OnViewResultBtnClick();
    bool IsOpen() const { return GetObject().IsShown(); }
    const char* TypeName() const override { return "ResultMenu"; }

    // Set by the scene.
    platform::Ref<platform::Label> _resultText;
    platform::Ref<platform::Label> _yourAnswerText;
    platform::Ref<platform::Label> _correctAnswerText;
    platform::Ref<platform::Label> _timeText;
    platform::Ref<platform::Button> _retryBtn;
    platform::Ref<platform::Button> _viewResultBtn;
    // Entry 0 colours a right answer's verdict, entry 1 a wrong one's.
    std::array<platform::Color, 2> _colors{};
    // Set by Open.
    platform::Ref<GameControl> _gameControl;
};

}  // namespace kiv::mtsnt
