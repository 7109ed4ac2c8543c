#pragma once
// The end screen of a round: the question, the right answer, the reply, the verdict and the
// time, with the ways on: another round, another level, or back to the lobby.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace kiv::stn {

class GameControl;
class LevelSelectMenu;

// `question` with line breaks before a "+" or "-" of a sum, so that each line holds whole
// terms and at most `lineLength` characters where a term allows. A question without such
// signs between its terms (a product, a quotient) comes back as it is.
std::string BreakBetweenTerms(const std::string& question, size_t lineLength);

class EndGameMenu final : public platform::Component {
public:
    platform::Ref<platform::Button> _backToLobbyBtn;
    platform::Ref<platform::Button> _replayBtn;
    platform::Ref<platform::Button> _levelSelectBtn;
    platform::Ref<platform::Label> _questionText;
    platform::Ref<platform::Label> _ansText;
    platform::Ref<platform::Label> _replyText;
    platform::Ref<platform::Label> _resultText;  // rich text: the verdict in green or red
    platform::Ref<platform::Label> _timeCounterText;
    platform::Template<LevelSelectMenu> _levelSelectMenu;
    platform::Ref<platform::CanvasGroup> _rootCg;
    platform::Ref<GameControl> _gameControl;  // set by Open

    // Fills the texts from the controller's fields and shows the screen, its buttons taking
    // input again (it opens at the end of every round).
    void Open(GameControl& gameControl);
    // Leaves for the start scene (number 0), which leads back to the lobby.
    void Close();
    // The end screen stops taking input: a second press on any of its buttons does nothing.
    void disableInteractive();

    // The question label breaks a long sum only between its terms, at most this many
    // characters a line, so that no number is split over two lines.
    size_t questionLineLength = 24;

    void OnStarted() override;
    const char* TypeName() const override { return "EndGameMenu"; }

private:
    bool TakesInput() const;
    void OnBackToLobbyBtnClick();
    void OnReplayBtnClick();
    void OnLevelSelectBtnClick();
};

}  // namespace kiv::stn
