#pragma once
// The sliding blocks game's controller: holds the board and mirrors it with block objects in
// the world, runs the clock of the current board, and answers the game screen's buttons.
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/game_clock.h"
#include "games/slideblocks/logic/sliding_board.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "platform/world/sprite.h"

namespace kiv::slideblocks {

class Block;
class CameraController;
class EndGameMenu;
class LevelSelectMenu;

class GameControl final : public platform::Component {
public:
    GameControl();

    void OnStarted() override;
    void OnDestroyed() override;

    // Lays out, shuffles and shows a new board of this size and starts its clock. A size the
    // board cannot take (below 2) changes nothing and writes a log line.
    void Init(int size);
    // A tap on the block of cell (x, y); cells outside the board are ignored.
    void Moving(int x, int y);
    // Creates the shadow tiles of every cell and the blocks of the current layout.
    void SpawnBlock();
    // Destroys the objects of the previous board.
    void ClearBoard();
    // The layout as text, to the log.
    void DrawBoard() const;
    std::string GetTime() const;
    int GetStep() const { return _board.moveCount; }

    platform::Routine TimeCounterRountine();
    // The game screen's buttons: each asks first.
    void QuitGame();
    void RetryButtonClick();
    // A new board of the current size, then an interstitial where the ads manager allows;
    // before the first board it does nothing.
    void Retry();

    // The board itself (size, board, emptyCell, gameState, moveCount).
    SlidingBoard& Board() { return _board; }
    const SlidingBoard& Board() const { return _board; }
    int Size() const { return _board.size; }
    bool HasBoard() const { return _board.size > 0; }
    const char* TypeName() const override { return "GameControl"; }

    // Scene references and templates.
    platform::Ref<platform::Button> _backBtn;
    platform::Ref<platform::Button> _retryBtn;
    platform::Ref<CameraController> _camera;
    platform::Ref<LevelSelectMenu> _levelSelectMenu;
    platform::Ref<platform::Label> _timeCounter;
    platform::Ref<platform::Label> _moveCountText;
    platform::Template<platform::SpriteRenderer> _shadow;
    platform::Template<Block> _blockPref;
    platform::Template<EndGameMenu> _endGameMenuPref;
    platform::Template<ConfirmPopup> _confirmPopupPref;
    // Where menus and dialogs are created (the game screen's canvas).
    platform::Ref<platform::Object> _menuParent;

    float counter = 0;

    // The objects showing the current board.
    std::vector<std::vector<platform::Ref<Block>>> _blocks;
    std::vector<platform::Ref<platform::Object>> _shadows;
    // The end menu of the last win, while it is open.
    platform::Ref<EndGameMenu> _endGameMenu;

private:
    void OnBlockMoved(Cell from, Cell to);
    void OnWon();
    void ShowMoveCount();

    SlidingBoard _board;
    // The clock's settings live as long as the controller: its routine reads them at each step.
    GameClock _clock;
    platform::Routine _timeRoutine;
    int _shownMoveCount = -1;
};

}  // namespace kiv::slideblocks
