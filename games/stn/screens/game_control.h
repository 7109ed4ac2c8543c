#pragma once
// The controller of the mental arithmetic game: one round at a time. It draws the numbers of
// the chosen mode and level, shows them one by one (or the expression), runs the clock while
// the player answers, marks the reply and opens the end screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.h"
#include "app/game_clock.h"
#include "games/stn/logic/round_rules.h"
#include "games/stn/logic/seeded_random.h"
#include "platform/core/engine.h"
#include "platform/routine/routine.h"
#include "platform/ui/widgets.h"

namespace kiv::stn {

class LevelSelectMenu;
class EndGameMenu;

class GameControl final : public platform::Component {
public:
    GameControl();

    static constexpr std::string_view CORRECT_TEXT = stn::CORRECT_TEXT;
    static constexpr std::string_view INCORRECT_TEXT = stn::INCORRECT_TEXT;

    // The end screen's texts of the round, empty until the reply is marked.
    std::string QUESTION;
    std::string ANSWER;
    std::string REPLY;
    std::string RESULT;
    std::string TIME;

    GameMode _mode = GameMode::Add;
    int _level = MIN_LEVEL;
    float _showTime = 3;                 // seconds each number stays on screen
    std::vector<int64_t> _showNumbers;   // Add, AddMinus, Multiply, in drawing order
    int64_t _result = 0;                 // the sum or the product; 0 in Divide
    platform::Ref<LevelSelectMenu> _levelSelectMenu;
    platform::Routine _gameRoutine;
    platform::Ref<platform::Label> _timeCounter;
    platform::Routine _timeRoutine;
    float counter = 0;
    std::vector<std::string> devideExpressionNumbers;  // Divide: answer, divisor, dividend
    SeededRandom random;                               // draws the digits of Divide
    platform::Ref<platform::TextField> _ansInput;
    platform::Ref<EndGameMenu> _endGameMenu;
    platform::Ref<platform::Label> _numberText;
    platform::Ref<platform::Label> _stepCounter;
    platform::Ref<platform::Object> _gameCanvas;
    platform::Ref<platform::Object> _questionGo;
    platform::Ref<platform::Object> _answerGo;
    platform::Template<ConfirmPopup> _confirmPopupPref;

    // Starts a round chosen on the level menu; the routines of an earlier round stop first.
    void StartGame(GameMode gameMode, int level);
    // Sets up a round of the mode and level and starts showing it (levels 1 to 3).
    void InitGame(GameMode gameMode, int level);
    // Marks the typed reply (nothing when the field is empty) and opens the end screen.
    void CheckResult();
    // A new round of the same mode and level, then an interstitial when ads are there.
    void Retry();
    // Asks before leaving for the lobby.
    void QuitGame();

    const std::string& GetTime() const { return TIME; }
    const std::string& GetResult() const { return RESULT; }
    const std::string& GetReply() const { return REPLY; }
    const std::string& GetAns() const { return ANSWER; }
    const std::string& GetQuestion() const { return QUESTION; }

    // The round as the rules see it, from the fields above.
    Round CurrentRound() const;

    // How long a new number's pop lasts; well under the shortest show time.
    static constexpr float kPopSeconds = 0.18f;

    void OnStarted() override;
    void OnDestroyed() override;
    const char* TypeName() const override { return "GameControl"; }

private:
    platform::Routine GameRoutine();
    platform::Routine TimeCounterRountine();
    void StopRoutines();
    // The short change that marks a new number on show (its time on screen stays the same).
    void PopNumber();
    void SettleNumber();

    // The clock's configuration. It lives as long as the controller: the clock routine reads it
    // when its first step runs, which is after TimeCounterRountine has returned.
    GameClock clock_;
    float numberSize_ = 0;  // the number label's own size, kept from before the first pop
};

}  // namespace kiv::stn
