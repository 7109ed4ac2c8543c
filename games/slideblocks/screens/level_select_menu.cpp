#include "games/slideblocks/screens/level_select_menu.h"

#include "games/slideblocks/screens/game_control.h"

namespace kiv::slideblocks {

using namespace platform;

void LevelSelectMenu::OnLevelBtnClick(int level) {
    // A second press reaching a menu that is already going does nothing.
    if (GetObject().IsDestroyed()) return;
    if (_gameController) {
        _gameController->Board().gameState = SlidingBoard::PLAYING;
        _gameController->Init(level);
    }
    GetObject().Destroy();
}

void LevelSelectMenu::Close() {
    if (GetObject().IsDestroyed()) return;
    Scenes::Load("LobbyScene");
}

void LevelSelectMenu::Open(GameControl& controller) { _gameController = controller; }

}  // namespace kiv::slideblocks
