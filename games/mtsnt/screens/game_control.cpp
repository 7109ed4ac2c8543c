/*
 * Runs a round of the game from building the board to showing the result. StartGame leads through
 * Generate to a routine that adds one row per frame, places the primes and then starts the clock.
 * A picked number goes through SelectAnswer to the answer menu and comes back to ConfirmAnswer,
 * which stops the clock, reveals the cross and opens the result menu. While _gameState is Standing
 * the board is incomplete, and both confirming and restarting are refused.
 */
#include "games/mtsnt/screens/game_control.h"

#include "app/ads_manager.h"
#include "games/mtsnt/logic/primes.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace kiv::mtsnt {

using namespace platform;

namespace {

// Every draw of a board in play comes from the engine's random source.
int EngineDraw(int minInclusive, int maxExclusive) { return Random::Range(minInclusive, maxExclusive); }

}  // namespace

void GameControl::OnCreated() {
    if (AdsManager::_i) AdsManager::_i->HideBanner();
    Engine::Current().SetOrientation(Orientation::LandscapeLeft);
}

void GameControl::OnStarted() {
    Ref<GameControl> self(this);
    if (_retryBtn) _retryBtn->AddClickHandler([self] {
        if (!self) return;
        if (self->_retryBtn) self->_retryBtn->interactable = false;
        self->RestartGame();
    });
    if (_backBtn) _backBtn->AddClickHandler([self] {
        if (self) self->OnBackBtnClick();
    });
    Engine::Current().SetBackHandler([self] {
        if (self) self->OnBackBtnClick();
    });
    // The list is made once and reused by later rounds; it must be ready before the build routine
    // reaches GeneratePrimePoints.
    _primeNumbers = GeneratePrimesSieveOfSundaram(PRIME_COUNT);
    _gameState = GameState::Standing;
    _timeCounterCoroutine = TimeCounterRoutine();
    StartGame();
}

void GameControl::OnDestroyed() {
    // The engine may already be gone when this object is destroyed, so nothing is handed back to
    // it then.
    if (!Engine::Exists()) return;
    Engine::Current().SetBackHandler({});
    Engine::Current().SetOrientation(Orientation::Portrait);
}

void GameControl::StartGame() {
    if (_contentT) {
        if (auto* grid = _contentT->Get<GridLayout>()) grid->columns = _WIDTH;
    }
    Generate();
}

void GameControl::Generate() {
    const std::string refused = _board.Allocate(_WIDTH, _HEIGHT);
    if (!refused.empty()) {
        Log::Error(refused);
        return;
    }
    // Indexed by column, then row: a 12 x 8 board gets 12 lists of 8 empty references. This has to
    // precede the routine, since CreateRow writes by index, and it drops the references to the
    // last round's cells.
    _itemNumbers.assign(static_cast<size_t>(_WIDTH), std::vector<Ref<NumberItem>>(static_cast<size_t>(_HEIGHT)));
    _generateRoutine = generatePrefRoutine();
    StartRoutine(_generateRoutine);
}

void GameControl::CreateRow(int row) {
    // The row is filled before the early return, so the board is complete even when there is
    // nothing to draw it with.
    _board.FillRow(row, EngineDraw);
    if (!_contentT || !_numberPref) return;
    for (int column = 0; column < _board.Width(); ++column) {
        NumberItem& item = Create(_numberPref, *_contentT);
        item.GetObject().SetName("Cell_" + std::to_string(column) + "_" + std::to_string(row));
        item.Init(_board.CellText({column, row}), *this);
        _itemNumbers[static_cast<size_t>(column)][static_cast<size_t>(row)] = item;
    }
}

Routine GameControl::generatePrefRoutine() {
    _gameState = GameState::Standing;
    int row = 0;
    while (row < _board.Height()) {
        CreateRow(row);
        // Waiting here spreads the creation of cells over frames. The last row waits too, so the
        // primes are placed only after that wait.
        co_await NextFrame();
        ++row;
    }
    GeneratePrimePoints();
    _gameState = GameState::Playing;
    if (_retryBtn) _retryBtn->interactable = true;
    StartRoutine(_timeCounterCoroutine);
}

void GameControl::GeneratePrimePoints() {
    _board.GeneratePrimePoints(_primeNumbers, EngineDraw);
    for (const Position& cell : _board.PP()) {
        // These cells were created with filler text, so they are set up again to show the primes
        // now stored there.
        if (NumberItem* item = ItemAt(cell)) item->Init(_board.CellText(cell), *this);
    }
}

NumberItem* GameControl::ItemAt(Position cell) const {
    const auto column = static_cast<size_t>(cell[0]);
    const auto row = static_cast<size_t>(cell[1]);
    // The tests run left to right, so _itemNumbers[column] is read only once column is known to be
    // in range. A negative coordinate is refused first.
    if (cell[0] < 0 || cell[1] < 0 || column >= _itemNumbers.size() || row >= _itemNumbers[column].size())
        return nullptr;
    return _itemNumbers[column][row].get();
}

Vec2 GameControl::CellCentre(Position cell) const {
    NumberItem* item = ItemAt(cell);
    if (!item) return {};
    if (_contentT) {
        // The grid is arranged first because the cell's offsets are read straight afterwards and
        // could be out of date. The centre is their midpoint: offsets 156 and 302 give 229.
        // BuildScene gives the line's object the same inset as the grid, so the point suits both.
        if (auto* grid = _contentT->Get<GridLayout>()) grid->Arrange();
    }
    const UiRect& r = item->GetObject().rect;
    return {(r.offsetMin.x + r.offsetMax.x) * 0.5f, (r.offsetMin.y + r.offsetMax.y) * 0.5f};
}

void GameControl::SelectAnswer(const std::string& ans) {
    // A pick made while the question is open is ignored, so it cannot replace the number being
    // confirmed.
    if (!_answerMenu || _answerMenu->IsOpen()) return;
    _answerMenu->Open(*this, ans);
}

void GameControl::ConfirmAnswer(const std::string& ans) {
    // Until the build's last pass there is no cross: nothing to judge or to show.
    if (_gameState == GameState::Standing || !_board.HasPrimePoints()) return;
    _gameState = GameState::Stopped;
    StopRoutine(_timeCounterCoroutine);
    // The cross is shown even if there is no result menu to open. No comparison is made here: the
    // picked and the correct text both go to the result menu.
    ShowCross();
    if (!_resultMenu || _resultMenu->IsOpen()) return;
    const std::string playedTime = FormatClock(_timeCounted);
    const std::string correctAnswer = _board.CorrectAnswer();
    _resultMenu->Open(*this, ans, playedTime, correctAnswer);
}

void GameControl::ShowPrimeNumbers() {
    for (const Position& cell : _board.PP()) {
        if (NumberItem* item = ItemAt(cell)) item->Hilight();
    }
}

void GameControl::ShowCross() {
    ShowPrimeNumbers();
    if (_line) {
        std::vector<Vec2> points;
        for (const Position& cell : _board.LinePoints()) points.push_back(CellCentre(cell));
        _line->SetPoints(std::move(points));
    }
    if (NumberItem* target = ItemAt(_board.TargetPos())) target->ShowResult();
}

void GameControl::StopGame() { StopRoutine(_timeCounterCoroutine); }

void GameControl::RestartGame() {
    // During a build the routine is still adding cells, so a restart then would destroy some while
    // others keep coming.
    if (_gameState == GameState::Standing) return;
    if (AdsManager::_i) AdsManager::_i->ShowInterAds();
    StopRoutine(_timeCounterCoroutine);
    _timeCounted = 0;
    if (_line) _line->SetPoints({});
    // The cells must go before StartGame, which allocates the board anew and clears the references
    // used to find them.
    for (int row = 0; row < _board.Height(); ++row) {
        for (int column = 0; column < _board.Width(); ++column) {
            if (NumberItem* item = ItemAt({column, row})) item->GetObject().Destroy();
        }
    }
    StartGame();
}

Routine GameControl::TimeCounterRoutine() {
    return _clock.Run(_timeCounted, _timeTextCounter);
}

void GameControl::OnBackBtnClick() {
    // One question at a time: the back key can arrive while the question is open.
    if (_quitPopup || !_confirmPopupPref) return;
    // The question hangs under the interface root when the scene has set one, otherwise under this
    // object. Keeping it in _quitPopup is what makes the next back press return early.
    Object* parent = _dialogRoot ? _dialogRoot.get() : &GetObject();
    ConfirmPopup& popup = Create(_confirmPopupPref, *parent);
    _quitPopup = popup;
    popup.Open(
        [](bool yes) {
            if (yes) Scenes::Load(LOBBY_SCENE);
        },
        QUIT_QUESTION);
}

}  // namespace kiv::mtsnt
