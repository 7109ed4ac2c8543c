/*
 * Shows how a round ended and lets the player go on. Open fills the labels, keeps the controller
 * and shows the panel; the handlers bound in OnStarted then either restart through that controller
 * or just hide the panel.
 */
#include "games/mtsnt/screens/result_menu.h"

#include "games/mtsnt/screens/game_control.h"

namespace kiv::mtsnt {

using namespace platform;

void ResultMenu::OnStarted() {
    Ref<ResultMenu> self(this);
    if (_retryBtn) _retryBtn->AddClickHandler([self] {
        if (self) self->OnRetryBtnClick();
    });
    if (_viewResultBtn) _viewResultBtn->AddClickHandler([self] {
        if (self) self->OnViewResultBtnClick();
    });
}

void ResultMenu::Open(GameControl& gameControl, const std::string& yourAnswer, const std::string& playedTime,
                      const std::string& correctAnswer) {
    // Kept because the retry click comes later and brings no controller with it.
    _gameControl = gameControl;
    if (_yourAnswerText) _yourAnswerText->SetText(yourAnswer);
    if (_correctAnswerText) _correctAnswerText->SetText(correctAnswer);
    if (_timeText) _timeText->SetText(playedTime);
    // Each click turns its own button off, so a reopened panel has to turn both on again.
    if (_retryBtn) _retryBtn->interactable = true;
    if (_viewResultBtn) _viewResultBtn->interactable = true;
    if (_resultText) {
        // The verdict is a word, so it reads the same to a player who cannot tell the colours.
        const bool right = IsRightAnswer(yourAnswer, correctAnswer);
        _resultText->style.color = _colors[right ? 0 : 1];
        _resultText->SetText(right ? CORRECT_TEXT : WRONG_TEXT);
    }
    GetObject().Show();
}

void ResultMenu::OnRetryBtnClick() {
    // Off until the next Open, so a second tap does not ask for another restart.
    if (_retryBtn) _retryBtn->interactable = false;
    if (_gameControl) _gameControl->RestartGame();
    GetObject().Hide();
}

void ResultMenu::OnViewResultBtnClick() {
    if (_viewResultBtn) _viewResultBtn->interactable = false;
    GetObject().Hide();
}

}  // namespace kiv::mtsnt
