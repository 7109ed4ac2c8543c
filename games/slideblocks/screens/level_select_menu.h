#pragma once
// The menu that picks the board size: one button per size, and a close button that leaves
// for the lobby without asking.
#include "platform/core/engine.h"

namespace kiv::slideblocks {

class GameControl;

class LevelSelectMenu final : public platform::Component {
public:
    // Starts a board of `level` cells a side and closes the menu.
    void OnLevelBtnClick(int level);
    // Leaves for the lobby.
    void Close();
    void Open(GameControl& gridController);
    const char* TypeName() const override { return "LevelSelectMenu"; }

    platform::Ref<GameControl> _gameController;
};

}  // namespace kiv::slideblocks
