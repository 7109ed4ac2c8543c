/*
 * Holds the fixed list of games the lobby offers and decides which scene each one opens. The list
 * does not depend on the build flags; BoundSceneName checks the registry instead.
 */
#include "app/lobby/lobby_games.h"

#include "app/game_registry.h"

namespace kiv::lobby {

namespace {
constexpr LobbyGame kGames[] = {
    {"stn", "STN", "Siêu tính nhẩm", "Luyện tốc độ tính nhẩm"},
    {"mtsnt", "MTSNT", "Ma trận số nguyên tố", "Luyện mắt tinh với số nguyên tố"},
    {"lgth", "LGTH", "Logic tung hoành", "Luyện tư duy logic, tìm ra quy luật"},
    {"gnkm", "GNKM", "Ghi nhớ khuôn mặt", "Luyện trí nhớ khuôn mặt và con số"},
    {"gnbb", "GNBB", "Ghi nhớ bản đồ bướm", "Luyện trí nhớ hình ảnh và vị trí"},
    {"slideblocks", "SLIDEBLOCKS", "Sắp xếp khối", "Luyện tính trước từng nước đi"},
    {"ktiq", "KTIQ", "Kiểm tra IQ", "Đo chỉ số IQ qua 60 câu đố hình"},
};
}  // namespace

// The span views a static array, so nothing is copied and it stays valid for the whole run.
std::span<const LobbyGame> LobbyGames() { return kGames; }

std::string BoundSceneName(const LobbyGame& game) {
    const GameInfo* info = FindGame(game.sceneName);
    // FindGame also matches ids, so the scene name is compared again. "LGTH" has no line in
    // Games() and gets kMaintenanceGame.
    if (info && info->sceneName == game.sceneName) return game.sceneName;
    return kMaintenanceGame;
}

}  // namespace kiv::lobby
