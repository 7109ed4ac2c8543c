/*
 * Runs a round from the draw to the marking. StartGame and Retry stop the old routines and call
 * InitGame, which clears the texts, draws a round into the fields and starts GameRoutine; that
 * shows the numbers or the expression, opens the answer area and starts the clock. CheckResult
 * marks the reply against a Round rebuilt from those fields and passes the texts to the end screen
 * through QUESTION, ANSWER, REPLY, RESULT and TIME. The visibility of the answer area doubles as
 * the sign that a reply is awaited.
 */
#include "games/stn/screens/game_control.h"

#include <algorithm>
#include <optional>

#include "app/ads_manager.h"
#include "app/game_clock.h"
#include "games/stn/screens/end_game_menu.h"
#include "games/stn/screens/level_select_menu.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

namespace kiv::stn {

using namespace platform;

namespace {

constexpr std::string_view QUIT_QUESTION = "Bạn có chắc chắn muốn thoát ?";
// The longest reply the field takes: more digits than any answer of the game has.
constexpr size_t kReplyLength = 24;

bool IsAdditionMode(GameMode mode) { return mode == GameMode::Add || mode == GameMode::AddMinus; }

// The canvas a dialog of this screen opens on.
Object* DialogParent(const Ref<Object>& inside) {
    if (!inside) return nullptr;
    auto* canvas = inside->GetInParents<Canvas>();
    return canvas ? &canvas->GetObject() : nullptr;
}

}  // namespace

GameControl::GameControl() : random(Random::DeriveSeed()) {}

void GameControl::OnStarted() {
    // Kept because PopNumber and the scene's WholeWords both write style.size; this is the size to
    // come back to.
    if (_numberText) numberSize_ = _numberText->style.size;
    if (_levelSelectMenu) _levelSelectMenu->_gameControl = this;
    if (AdsManager::_i) AdsManager::_i->ShowBannerAds();
}

void GameControl::OnDestroyed() {
    if (AdsManager::_i) AdsManager::_i->HideBanner();
}

Round GameControl::CurrentRound() const {
    Round round;
    round.mode = _mode;
    round.level = _level;
    round.showTime = _showTime;
    round.showNumbers = _showNumbers;
    round.result = _result;
    round.devideExpressionNumbers = devideExpressionNumbers;
    return round;
}

void GameControl::StopRoutines() {
    StopRoutine(_timeRoutine);
    StopRoutine(_gameRoutine);
}

void GameControl::StartGame(GameMode gameMode, int level) {
    // A round started from the level menu after an earlier one: nothing of the earlier one
    // may run on, its clock least of all.
    StopRoutines();
    InitGame(gameMode, level);
}

void GameControl::InitGame(GameMode gameMode, int level) {
    // StartGame and Retry have already stopped the old round, so a refused mode or level leaves
    // its routines stopped and the texts as they were.
    if (level < MIN_LEVEL || level > MAX_LEVEL || !GameModeFromInt(static_cast<int>(gameMode))) {
        Log::Error("stn: no round for mode " + std::to_string(static_cast<int>(gameMode)) + " level " +
                   std::to_string(level));
        return;
    }
    // The body of GameRoutine reads _mode and _showNumbers, which are filled further down, so it
    // must not run before the StartRoutine call at the end.
    _gameRoutine = GameRoutine();
    // TimeCounterRountine is a plain function, not a coroutine: this call sets up clock_ at once,
    // while the clock itself is started later, from GameRoutine.
    _timeRoutine = TimeCounterRountine();

    if (_timeCounter) _timeCounter->SetText("");
    QUESTION.clear();
    ANSWER.clear();
    REPLY.clear();
    RESULT.clear();
    TIME.clear();
    // A pop cut off midway would otherwise leave the label small and half transparent.
    SettleNumber();
    if (_numberText) _numberText->SetText("");
    if (_ansInput) {
        _ansInput->accept = gameMode == GameMode::AddMinus ? TextField::Accept::SignedDigits : TextField::Accept::Digits;
        _ansInput->maxLength = kReplyLength;
        _ansInput->SetText("");
    }

    _mode = gameMode;
    _level = level;
    _showNumbers.clear();
    _result = 0;

    if (_gameCanvas) _gameCanvas->Show();
    if (_answerGo) _answerGo->Hide();

    const std::optional<Round> round =
        DrawRound(gameMode, level, [](int min, int max) { return Random::Range(min, max); }, random);
    _showTime = round->showTime;
    _showNumbers = round->showNumbers;
    _result = round->result;
    devideExpressionNumbers = round->devideExpressionNumbers;

    StartRoutine(_gameRoutine);
}

Routine GameControl::GameRoutine() {
    if (_questionGo) _questionGo->Show();
    if (IsAdditionMode(_mode)) {
        const int total = static_cast<int>(_showNumbers.size());
        for (int i = 0; i < total; ++i) {
            if (_numberText) _numberText->SetText(NumberText(_showNumbers[static_cast<size_t>(i)]));
            PopNumber();
            if (_stepCounter) _stepCounter->SetText(ProgressText(i + 1, total));
            co_await Wait(_showTime);
        }
        if (_questionGo) _questionGo->Hide();
        if (_answerGo) _answerGo->Show();
        // In the addition modes the clock starts after the last number's wait, so it counts
        // answering time alone; in the other branch it starts along with the expression.
        StartRoutine(_timeRoutine);
        if (_stepCounter) _stepCounter->SetText(std::string(PROMPT_TEXT));
    } else {
        StartRoutine(_timeRoutine);
        if (_numberText) _numberText->SetText(ExpressionText(CurrentRound()));
        PopNumber();
        if (_answerGo) _answerGo->Show();
        if (_stepCounter) _stepCounter->SetText(std::string(PROMPT_TEXT));
    }
    // The field is ready for typing as soon as it shows (on a phone this raises the keyboard).
    if (_ansInput && _ansInput->GetObject().IsShownInTree()) Engine::Current().SetFocus(_ansInput.get());
}

Routine GameControl::TimeCounterRountine() {
    // This game's variant: the first step resets the counter and empties the label, adding no
    // time; every later step adds the frame's time and shows it.
    clock_.firstStep = GameClock::FirstStep::Custom;
    clock_.firstStepAction = [this] {
        counter = 0;
        if (_timeCounter) _timeCounter->SetText("");
    };
    return clock_.Run(counter, _timeCounter);
}

void GameControl::PopNumber() {
    if (!_numberText) return;
    Label& label = *_numberText;
    if (numberSize_ <= 0) numberSize_ = label.style.size;
    Object& target = label.GetObject();
    tweens::Stop(target);
    const float size = numberSize_;
    Ref<Label> ref(label);
    // t = 0 gives 0.78 of the size and alpha 0.3, t = 1 the full size and alpha 1, so 240 grows
    // from about 187. OutBack runs past 1 before it settles: the size overshoots for a moment
    // while the clamp holds alpha at 1.
    auto apply = [ref, size](float t) {
        if (!ref) return;
        ref->style.size = size * (0.78f + 0.22f * t);
        ref->style.color.a = std::clamp(0.3f + 0.7f * t, 0.0f, 1.0f);
    };
    // Applied at once so that the new number is not drawn at full size before the tween's first
    // step.
    apply(0);
    tweens::Value(target, 0, 1, kPopSeconds, apply).SetEase(Ease::OutBack);
}

void GameControl::SettleNumber() {
    if (!_numberText) return;
    tweens::Stop(_numberText->GetObject());
    if (numberSize_ > 0) _numberText->style.size = numberSize_;
    _numberText->style.color.a = 1;
}

void GameControl::CheckResult() {
    if (!_ansInput || _ansInput->Text().empty()) return;
    // Only a round waiting for its answer is marked (Enter and the button in one frame mark once).
    if (!_answerGo || !_answerGo->IsShownInTree()) return;
    const std::optional<Marking> marking = MarkReply(CurrentRound(), _ansInput->Text());
    // A reply that gets no marking leaves the round open, with the field and the clock as they
    // are.
    if (!marking) return;

    // The answer area lies inside this canvas and goes out of view with it, which makes a second
    // call in the same frame stop at the test above.
    if (_gameCanvas) _gameCanvas->Hide();
    QUESTION = marking->question;
    TIME = FormatClock(counter);
    ANSWER = marking->answer;
    REPLY = marking->reply;
    RESULT = marking->result;
    if (_endGameMenu) _endGameMenu->Open(*this);
    PlaySound(marking->right ? "correct" : "wrong");
    if (marking->right) Log::Info(RIGHT_REPLY_LOG);
}

void GameControl::Retry() {
    StopRoutines();
    InitGame(_mode, _level);
    if (AdsManager::_i) AdsManager::_i->ShowInterAds();
}

void GameControl::QuitGame() {
    Object* parent = DialogParent(_gameCanvas);
    if (!_confirmPopupPref || !parent) return;
    ConfirmPopup& popup = Create(_confirmPopupPref, *parent);
    popup.Open(
        [](bool yes) {
            if (yes) Scenes::Load("LobbyScene");
        },
        std::string(QUIT_QUESTION));
}

}  // namespace kiv::stn
