/*
 * Asks the player to confirm a picked number: Open shows its text, the confirm button passes that
 * text to GameControl, and either button hides the panel.
 */
#include "games/mtsnt/screens/answer_menu.h"

#include "games/mtsnt/screens/game_control.h"

namespace kiv::mtsnt {

using namespace platform;

void AnswerMenu::OnStarted() {
    Ref<AnswerMenu> self(this);
    // The handlers hold a Ref and test it, because a click may come after the menu is gone.
    if (_confirmBtn) _confirmBtn->AddClickHandler([self] {
        if (self) self->OnConfirmBtnClick();
    });
    if (_cancelBtn) _cancelBtn->AddClickHandler([self] {
        if (self) self->OnCancelBtnClick();
    });
}

void AnswerMenu::Open(GameControl& gameControl, const std::string& selectedValue) {
    _gameControl = gameControl;
    if (_resultText) _resultText->SetText(selectedValue);
    if (_confirmBtn) _confirmBtn->interactable = true;
    if (_cancelBtn) _cancelBtn->interactable = true;
    GetObject().Show();
}

void AnswerMenu::Close() { GetObject().Hide(); }

void AnswerMenu::OnConfirmBtnClick() {
    if (_confirmBtn) _confirmBtn->interactable = false;
    // The label itself carries the answer, so its text must stay exactly the string given to Open.
    if (_gameControl && _resultText) _gameControl->ConfirmAnswer(_resultText->Text());
    GetObject().Hide();
}

void AnswerMenu::OnCancelBtnClick() {
    if (_cancelBtn) _cancelBtn->interactable = false;
    GetObject().Hide();
}

}  // namespace kiv::mtsnt
