#pragma once
// The prime matrix game's controller: builds a board one row per frame, runs the clock while
// the player searches, takes the picked number, shows the solution and the result, and starts
// a fresh board on retry.
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/game_clock.h"
#include "games/mtsnt/logic/board.h"
#include "games/mtsnt/screens/answer_menu.h"
#include "games/mtsnt/screens/number_item.h"
#include "games/mtsnt/screens/result_menu.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::mtsnt {

enum class GameState : int {
    Standing = 0,  // a board is being built
    Playing = 1,   // the board is complete and the clock runs
    Stopped = 2,   // an answer has been confirmed
    Restart = 3,   // declared; nothing enters it
};

inline constexpr const char* QUIT_QUESTION = "Bạn có chắc chắn muốn thoát ?";
inline constexpr const char* LOBBY_SCENE = "LobbyScene";

class GameControl final : public platform::Component {
public:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

    // Sets the grid's column count to the board width and builds a board.
    void StartGame();
    // Makes a new board of _WIDTH x _HEIGHT and starts the routine that fills it; a size below
    // MIN_BOARD_SIDE is refused with a log line and nothing is built.
    void Generate();
    // Places the cross, the target and the decoys, and shows the six primes on their cells.
    void GeneratePrimePoints();

    // A tapped cell's text: opens the answer panel unless it is open already.
    void SelectAnswer(const std::string& ans);
    // Judges a confirmed answer and shows the solution and the result. Does nothing while a
    // board is being built (there is no cross to show yet).
    void ConfirmAnswer(const std::string& ans);
    void ShowPrimeNumbers();
    // Colours the primes, draws the lines between them and colours the target.
    void ShowCross();
    void StopGame();
    // Discards the board and builds a new one; ignored while a board is being built.
    void RestartGame();
    // The game clock over _timeCounted and _timeTextCounter.
    platform::Routine TimeCounterRoutine();
    // Asks whether to leave; on yes the lobby opens.
    void OnBackBtnClick();

    GameState State() const { return _gameState; }
    const Board& GetBoard() const { return _board; }
    float TimeCounted() const { return _timeCounted; }
    const std::vector<int>& PrimeNumbers() const { return _primeNumbers; }
    // The cell shown for a board position (empty before it is built or once destroyed).
    NumberItem* ItemAt(Position cell) const;
    // Where a cell's centre lies in the grid container, in its local reference pixels.
    platform::Vec2 CellCentre(Position cell) const;
    const char* TypeName() const override { return "GameControl"; }

    // Set by the scene.
    platform::Template<NumberItem> _numberPref;
    platform::Ref<platform::Button> _retryBtn;
    platform::Ref<platform::Label> _timeTextCounter;
    platform::Ref<platform::Object> _contentT;
    platform::Ref<platform::Polyline> _line;
    platform::Ref<ResultMenu> _resultMenu;
    platform::Ref<AnswerMenu> _answerMenu;
    platform::Ref<platform::Button> _backBtn;
    platform::Ref<platform::Object> _dialogRoot;
    platform::Template<ConfirmPopup> _confirmPopupPref = kConfirmPopup;
    int _WIDTH = BOARD_WIDTH;
    int _HEIGHT = BOARD_HEIGHT;

private:
    platform::Routine generatePrefRoutine();
    void CreateRow(int row);

    GameState _gameState = GameState::Standing;
    std::vector<int> _primeNumbers;
    // The clock's configuration lives as long as the routine made from it: the routine reads it
    // when it first runs, which is only once a board is complete.
    GameClock _clock;
    platform::Routine _timeCounterCoroutine;
    float _timeCounted = 0;
    Board _board;
    // Indexed [column][row], like the board.
    std::vector<std::vector<platform::Ref<NumberItem>>> _itemNumbers;
    platform::Routine _generateRoutine;
    platform::Ref<ConfirmPopup> _quitPopup;
};

}  // namespace kiv::mtsnt
