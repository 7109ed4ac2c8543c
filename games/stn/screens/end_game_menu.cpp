/*
 * Shows the finished round and sends the player on. Open copies the controller's texts, switches
 * input on and brings the screen to the front. The three button handlers first ask TakesInput and
 * then switch input off, so one opening allows one choice. They share the CanvasGroup's
 * interactable flag for this, and they rely on Open having stored the controller.
 */
#include "games/stn/screens/end_game_menu.h"

#include <vector>

#include "games/stn/screens/game_control.h"
#include "games/stn/screens/level_select_menu.h"

namespace kiv::stn {

using namespace platform;

namespace {
void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

// For "12+345-6" and a length of 6 the terms are "12", "+345" and "-6": the first two fill a line
// exactly, the third would make 8, so the result is "12+345", a break, "-6". A term longer than
// the limit stays whole on a line of its own.
std::string BreakBetweenTerms(const std::string& question, size_t lineLength) {
    // Split into terms: each "+" or "-" after the first character starts a new one.
    std::vector<std::string> terms;
    for (size_t i = 0; i < question.size(); ++i) {
        const char c = question[i];
        if (terms.empty() || (i > 0 && (c == '+' || c == '-'))) terms.emplace_back();
        terms.back() += c;
    }
    std::string out, line;
    for (const std::string& term : terms) {
        if (!line.empty() && line.size() + term.size() > lineLength) {
            out += line;
            out += '\n';
            line.clear();
        }
        line += term;
    }
    return out + line;
}

void EndGameMenu::Open(GameControl& gameControl) {
    _gameControl = gameControl;
    SetLabel(_questionText, BreakBetweenTerms(gameControl.QUESTION, questionLineLength));
    SetLabel(_ansText, gameControl.ANSWER);
    SetLabel(_replyText, gameControl.REPLY);
    SetLabel(_resultText, gameControl.RESULT);
    SetLabel(_timeCounterText, gameControl.TIME);
    if (_rootCg) _rootCg->interactable = true;
    GetObject().MoveToFront();
    GetObject().Show();
}

void EndGameMenu::OnStarted() {
    Ref<EndGameMenu> self(this);
    auto bind = [&self](const Ref<Button>& button, void (EndGameMenu::*handler)()) {
        if (!button) return;
        button->AddClickHandler([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    bind(_backToLobbyBtn, &EndGameMenu::OnBackToLobbyBtnClick);
    bind(_replayBtn, &EndGameMenu::OnReplayBtnClick);
    bind(_levelSelectBtn, &EndGameMenu::OnLevelSelectBtnClick);
}

bool EndGameMenu::TakesInput() const {
    return GetObject().IsShownInTree() && (!_rootCg || _rootCg->interactable);
}

void EndGameMenu::disableInteractive() {
    if (_rootCg) _rootCg->interactable = false;
}

void EndGameMenu::OnBackToLobbyBtnClick() {
    if (!TakesInput()) return;
    disableInteractive();
    Close();
}

void EndGameMenu::OnReplayBtnClick() {
    if (!TakesInput()) return;
    disableInteractive();
    if (_gameControl) _gameControl->Retry();
    GetObject().Hide();
}

// The new menu goes beside this screen under the same parent. It must be handed the controller
// here, because GameControl::OnStarted links only the menu that existed at the start.
void EndGameMenu::OnLevelSelectBtnClick() {
    if (!TakesInput()) return;
    disableInteractive();
    Object* parent = GetObject().Parent();
    if (_levelSelectMenu && parent) {
        LevelSelectMenu& menu = Create(_levelSelectMenu, *parent);
        menu._gameControl = _gameControl;
    }
    GetObject().Hide();
}

void EndGameMenu::Close() { Scenes::LoadAsync(0); }

}  // namespace kiv::stn
