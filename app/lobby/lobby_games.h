#pragma once
// The games the lobby offers, in the order it shows them, and the name each button passes.
#include <cstdint>
#include <span>
#include <string>

namespace kiv::lobby {

// The markers a game button may pass instead of a scene name.
inline constexpr const char* kLockedGame = "---";
inline constexpr const char* kMaintenanceGame = "+++";

struct LobbyGame {
    const char* id;         // the game's folder and icon name: "stn"
    const char* sceneName;  // the scene its button loads: "STN"
    const char* title;      // shown on the button
    const char* trains;     // one short line: what the game trains
};

std::span<const LobbyGame> LobbyGames();

// The game's scene name once the game registry has a scene of that name, "+++" before: a game
// that is not built yet shows the maintenance message, and its button opens the game as soon
// as the game's registry entry lands.
std::string BoundSceneName(const LobbyGame& game);

}  // namespace kiv::lobby
