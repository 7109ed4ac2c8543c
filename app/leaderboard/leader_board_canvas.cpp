/*
 * Builds the ranking board in code and fills it one page at a time. MakeLeaderBoardCanvas creates
 * a fixed set of hidden rows once and stores references to them in the component; ShowRows reuses
 * them for each page, so changing pages creates no objects. The board itself stays hidden until
 * Open. The test scene walks the full path: create, open, fetch, fill.
 */
#include "app/leaderboard/leader_board_canvas.h"

#include "app/lobby/lobby_look.h"
#include "app/theme.h"

namespace kiv::leaderboard {

using namespace platform;

void LeaderBoardCanvas::OnStarted() {
    for (const Ref<Button>& b : {_closeBtn, _nextBtn, _currentBtn, _previousBtn})
        if (b) b->AddClickHandler([] {});
}

// Leaves the rows alone, so a reopened board shows its last page until ShowRows is called.
void LeaderBoardCanvas::Open(std::function<void()> callback, std::string gameName) {
    _callback = std::move(callback);
    if (_gameName) _gameName->SetText(std::move(gameName));
    GetObject().Show();
}

void LeaderBoardCanvas::Close() { GetObject().Hide(); }

// With 8 row objects, a page of 5 fills indexes 0 to 4 and hides 5 to 7, which would otherwise
// keep the previous page's players. Entries beyond the eighth are ignored, and an empty page hides
// every row.
void LeaderBoardCanvas::ShowRows(const std::vector<RankedRow>& rows) {
    for (size_t i = 0; i < _items.size(); ++i) {
        if (!_items[i]) continue;
        if (i < rows.size())
            _items[i]->Init(rows[i].rank, rows[i].playerName, rows[i].score);
        else
            _items[i]->Hide();
    }
}

LeaderBoardCanvas& MakeLeaderBoardCanvas(Object& parent) {
    Object& root = parent.AddChild("LeaderBoardCanvas");
    root.Fill();
    auto& board = root.Add<LeaderBoardCanvas>();
    root.Add<Picture>(theme::kBackgroundDeep.WithAlpha(0.92f));
    Object& panel = theme::MakePanel(root, "Panel", 980, 1760);
    Label& heading = theme::MakeLabel(panel, "Title", "Bảng xếp hạng", theme::kHeading, theme::kInk, true);
    heading.GetObject().rect = UiRect{{0, 0}, {1, 0}, {160, 50}, {-160, 160}};
    board._closeBtn = lobby::look::CornerCloseButton(panel);
    Label& game = theme::MakeLabel(panel, "GameName", "", theme::kBody, theme::kPrimary, true);
    game.GetObject().rect = UiRect{{0, 0}, {1, 0}, {60, 170}, {-60, 250}};
    board._gameName = game;

    Object& rows = panel.AddChild("Rows");
    // Eight rows at a pitch of 150 need 1200, so the area runs from 280 to 1480. Each row is 132
    // high, leaving a gap of 18 before the next.
    rows.rect = UiRect{{0, 0}, {1, 0}, {40, 280}, {-40, 280 + kRowsPerPage * 150.0f}};
    for (int i = 0; i < kRowsPerPage; ++i) {
        PlayerItem& item = MakePlayerItem(rows);
        item.GetObject().SetName("PlayerItem" + std::to_string(i + 1));
        const float top = static_cast<float>(i) * 150;
        item.GetObject().rect = UiRect{{0, 0}, {1, 0}, {0, top}, {0, top + 132}};
        // Hidden until ShowRows gives it data; otherwise an opened board would show blank rows
        // while it waits for its page.
        item.GetObject().Hide();
        board._items.emplace_back(item);
    }

    // Each entry carries a pointer to the board member that receives its button, so one loop can
    // build all three. Buttons 280 wide at offsets 310 apart leave 30 between them.
    struct Pager {
        const char* name;
        const char* text;
        float dx;
        Ref<Button>* field;
    } pagers[] = {
        {"PreviousButton", "Trước", -310, &board._previousBtn},
        {"CurrentButton", "Của tôi", 0, &board._currentBtn},
        {"NextButton", "Sau", 310, &board._nextBtn},
    };
    for (const Pager& p : pagers) {
        Button& b = theme::MakeButton(panel, p.name, p.text, theme::ButtonStyle::Secondary);
        b.GetObject().Box(280, lobby::look::kTapHeight, 0.5f, 1, p.dx, -120);
        *p.field = b;
    }
    board._playerDetailPopup = MakePlayerDetailPopup(root);
    root.Hide();
    return board;
}

void BuildLeaderboardTestScene(Object& root) {
    Object& ui = theme::MakeCanvas(root, "UI");
    Object& bg = ui.AddChild("Background");
    bg.Fill();
    bg.Add<Picture>(theme::kBackground);
    LeaderBoardCanvas& board = Create(kLeaderBoardCanvas, ui);
    board.Open({}, "Siêu tính nhẩm");
    MemoryLeaderboardSource source;
    source.Set("stn", {{1, "Minh Anh", 98200}, {2, "Quốc Bảo", 91550}, {3, "Khách", 1250}, {4, "Thu Trang", 870},
                       {5, "Hoàng Long", 640}});
    // The callback captures a Ref and tests it, because a source may answer after the board has
    // gone. The local source can end with this function since MemoryLeaderboardSource answers
    // inside FetchPage. Its five rows leave the last three hidden.
    Ref<LeaderBoardCanvas> ref(board);
    source.FetchPage("stn", 0, kRowsPerPage, [ref](std::vector<RankedRow> rows) {
        if (ref) ref->ShowRows(rows);
    });
}

}  // namespace kiv::leaderboard
