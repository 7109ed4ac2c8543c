/*
 * Connects the puzzle's logic to the objects on screen. A tap goes through Moving to the board,
 * and the board calls back through its hooks: a move shifts the matching block and its entry in
 * _blocks, and a win opens the end menu. Init replaces the whole board, so it clears the old
 * objects, lays out the new board, spawns its blocks and restarts the clock, in that order. The
 * clock counts in counter and ends when gameState leaves PLAYING.
 */
#include "games/slideblocks/screens/game_control.h"

#include "app/ads_manager.h"
#include "app/game_clock.h"
#include "games/slideblocks/screens/block.h"
#include "games/slideblocks/screens/camera_controller.h"
#include "games/slideblocks/screens/end_game_menu.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace kiv::slideblocks {

using namespace platform;

namespace {
AdsManager* Ads() {
    // Gives null both for a missing manager and for one already destroyed, so callers need a
    // single test.
    AdsManager* ads = AdsManager::_i;
    return ads && !ads->GetObject().IsDestroyed() ? ads : nullptr;
}
}  // namespace

GameControl::GameControl() : _board([](int minInclusive, int maxExclusive) { return Random::Range(minInclusive, maxExclusive); }) {
    _board.onBlockMoved = [this](Cell from, Cell to) { OnBlockMoved(from, to); };
    _board.onWon = [this] { OnWon(); };
    // This game's clock: a new board zeroes the time and the moves without adding a step, and
    // the clock ends in the frame the board is won.
    _clock.firstStep = GameClock::FirstStep::Custom;
    _clock.firstStepAction = [this] {
        _board.moveCount = 0;
        counter = 0;
        ShowMoveCount();
    };
    _clock.endWhen = [this] { return _board.gameState != SlidingBoard::PLAYING; };
}

void GameControl::OnStarted() {
    Ref<GameControl> self(this);
    if (_backBtn) _backBtn->AddClickHandler([self] {
        if (self) self->QuitGame();
    });
    if (_retryBtn) _retryBtn->AddClickHandler([self] {
        if (self) self->RetryButtonClick();
    });
    if (AdsManager* ads = Ads()) ads->ShowBannerAds();
}

void GameControl::OnDestroyed() {
    if (AdsManager* ads = Ads()) ads->HideBanner();
}

void GameControl::Init(int size) {
    // The size is checked before ClearBoard, so a refused one leaves the current board, its blocks
    // and its clock as they were.
    if (std::string error = SlidingBoard::CheckSize(size); !error.empty()) {
        Log::Error(error);
        return;
    }
    ClearBoard();
    const SlidingBoard::InitResult result = _board.Init(size);
    if (!result.accepted) {
        Log::Error(result.error);
        return;
    }
    SpawnBlock();
    if (_camera) _camera->ReTrack(size);
    // One clock at a time: the previous board's routine goes before the new one starts.
    StopRoutine(_timeRoutine);
    _timeRoutine = TimeCounterRountine();
    StartRoutine(_timeRoutine);
}

Routine GameControl::TimeCounterRountine() { return _clock.Run(counter, _timeCounter); }

void GameControl::Moving(int x, int y) {
    if (!HasBoard()) return;
    // A winning move opens the end menu inside this call, before the label below is refreshed; the
    // menu takes its count from the board, so it does not depend on the label.
    _board.Moving(x, y);
    ShowMoveCount();
}

void GameControl::OnBlockMoved(Cell from, Cell to) {
    const auto n = static_cast<size_t>(_board.size);
    // Moves reported while no blocks are spawned, as between ClearBoard and SpawnBlock when
    // _blocks is empty, have nothing to slide.
    if (_blocks.size() != n) return;
    Ref<Block> moved = _blocks[from.x][from.y];
    if (moved) moved->DOMove(to.x, to.y);
    // The grid must follow the board, because the next move looks its block up by cell. The old
    // entry becomes null to mark the empty cell.
    _blocks[to.x][to.y] = moved;
    _blocks[from.x][from.y] = nullptr;
}

void GameControl::OnWon() {
    // One end menu at a time: a fresh one for every win.
    if (_endGameMenu) _endGameMenu->GetObject().Destroy();
    if (!_endGameMenuPref || !_menuParent) return;
    EndGameMenu& menu = Create(_endGameMenuPref, *_menuParent);
    _endGameMenu = menu;
    menu.Open(*this);
}

void GameControl::ShowMoveCount() {
    // _shownMoveCount starts at -1, so the first call writes even a count of 0; later calls touch
    // the label only when the number has changed.
    if (!_moveCountText || _shownMoveCount == _board.moveCount) return;
    _shownMoveCount = _board.moveCount;
    _moveCountText->SetText(std::to_string(_board.moveCount));
}

void GameControl::SpawnBlock() {
    const int n = _board.size;
    _blocks.assign(static_cast<size_t>(n), std::vector<Ref<Block>>(static_cast<size_t>(n)));
    _shadows.clear();
    Object& self = GetObject();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const Vec3 at{static_cast<float>(x), static_cast<float>(y), 0};
            if (_shadow) {
                Object& shadow = Create(_shadow, self).GetObject();
                shadow.SetName("Shadow_" + std::to_string(x) + "_" + std::to_string(y));
                shadow.position = at;
                _shadows.push_back(shadow.GetRef());
            }
            const int value = _board.board[x][y];
            // The empty cell holds -1, so it gets a shadow but no block, and its entry stays null.
            if (value > 0 && _blockPref) {
                Block& block = Create(_blockPref, self);
                block.GetObject().position = at;
                block.Init(value, *this);
                _blocks[x][y] = block;
            }
        }
    }
    // Blocks are drawn over every shadow tile, also while they slide over a neighbour's.
    for (auto& column : _blocks)
        for (auto& block : column)
            if (block) block->GetObject().MoveToFront();
}

void GameControl::ClearBoard() {
    for (auto& shadow : _shadows)
        if (shadow) shadow->Destroy();
    for (auto& column : _blocks)
        for (auto& block : column)
            if (block) block->GetObject().Destroy();
    _shadows.clear();
    _blocks.clear();
}

void GameControl::DrawBoard() const { Log::Info(_board.DrawBoard()); }

std::string GameControl::GetTime() const { return FormatClock(counter); }

void GameControl::QuitGame() {
    if (!_confirmPopupPref || !_menuParent) return;
    ConfirmPopup& popup = Create(_confirmPopupPref, *_menuParent);
    popup.Open(
        [](bool yes) {
            if (yes) Scenes::Load("LobbyScene");
        },
        "Bạn có chắc chắn muốn thoát ?");
}

void GameControl::RetryButtonClick() {
    if (!HasBoard() || !_confirmPopupPref || !_menuParent) return;
    Ref<GameControl> self(this);
    ConfirmPopup& popup = Create(_confirmPopupPref, *_menuParent);
    popup.Open(
        [self](bool yes) {
            if (yes && self) self->Retry();
        },
        "Bạn có chắc chắn muốn chơi lại không ?");
}

void GameControl::Retry() {
    if (!HasBoard()) return;
    // The board's Init leaves gameState alone. Still at WON, it would make the new board ignore
    // taps and meet the clock's end condition at once, so it is reset first.
    _board.gameState = SlidingBoard::PLAYING;
    Init(_board.size);
    if (AdsManager* ads = Ads()) ads->ShowInterAds();
}

}  // namespace kiv::slideblocks
