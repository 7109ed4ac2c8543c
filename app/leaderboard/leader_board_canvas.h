#pragma once
// The ranking board of one game: its name over a page of rows. Its buttons answer nothing
// yet, so no screen of the app opens it; the board's test scene does.
#include <functional>
#include <string>
#include <vector>

#include "app/leaderboard/leaderboard_source.h"
#include "app/leaderboard/player_detail_popup.h"
#include "app/leaderboard/player_item.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::leaderboard {

class LeaderBoardCanvas final : public platform::Component {
public:
    void OnStarted() override;
    void Open(std::function<void()> callback, std::string gameName);
    void ViewPlayerDetail() {}
    // Fills the rows top to bottom from a page and hides the rows the page does not reach.
    void ShowRows(const std::vector<RankedRow>& rows);
    const char* TypeName() const override { return "LeaderBoardCanvas"; }

    platform::Ref<platform::Label> _gameName;
    platform::Ref<platform::Button> _closeBtn;
    platform::Ref<platform::Button> _nextBtn;
    platform::Ref<platform::Button> _currentBtn;
    platform::Ref<platform::Button> _previousBtn;
    std::vector<platform::Ref<PlayerItem>> _items;
    platform::Ref<PlayerDetailPopup> _playerDetailPopup;
    std::function<void()> _callback;

private:
    void Close();
};

// The board with kRowsPerPage rows, built hidden under the parent.
LeaderBoardCanvas& MakeLeaderBoardCanvas(platform::Object& parent);
inline constexpr int kRowsPerPage = 8;
inline const platform::Template<LeaderBoardCanvas> kLeaderBoardCanvas = MakeLeaderBoardCanvas;

// A scene that opens the board on a game and fills it from rows held in memory.
void BuildLeaderboardTestScene(platform::Object& root);

}  // namespace kiv::leaderboard
