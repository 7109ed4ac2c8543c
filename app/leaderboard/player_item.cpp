/*
 * Builds one ranking row and fills it with a player's data. MakePlayerItem lays out the rank
 * badge, name and score and stores their labels in the component; Init can then be called again
 * for each new page, replacing all three texts.
 */
#include "app/leaderboard/player_item.h"

#include "app/theme.h"

namespace kiv::leaderboard {

using namespace platform;

// Ends with Show because the board builds its rows hidden and hides unused ones; a reused row
// would otherwise stay invisible.
void PlayerItem::Init(int64_t rank, const std::string& playerName, int64_t score) {
    if (_indexRankText) _indexRankText->SetText(std::to_string(rank));
    if (_playerNameText) _playerNameText->SetText(playerName);
    if (_scoreText) _scoreText->SetText(std::to_string(score));
    GetObject().Show();
}

void PlayerItem::Hide() { GetObject().Hide(); }

PlayerItem& MakePlayerItem(Object& parent) {
    Object& row = parent.AddChild("PlayerItem");
    auto& item = row.Add<PlayerItem>();
    row.Add<Picture>(theme::kNeutral.WithAlpha(0.35f), 28).blocksTaps = false;
    Object& badge = row.AddChild("Rank");
    badge.Box(96, 96, 0, 0.5f, 70, 0);
    auto& disc = badge.Add<Picture>(theme::kSecondary);
    disc.circle = true;
    disc.blocksTaps = false;
    Label& rank = theme::MakeLabel(badge, "Text", "", theme::kSmall, Color::Rgb(0xffffff), true);
    rank.GetObject().Fill(6);
    item._indexRankText = rank;
    Label& name = theme::MakeLabel(row, "PlayerName", "", theme::kBody, theme::kInk, true);
    name.style.h = HAlign::Left;
    // Stretches with the row but stops 250 short of its right edge, 10 before the score column
    // begins at 240.
    name.GetObject().rect = UiRect{{0, 0}, {1, 1}, {150, 10}, {-250, -10}};
    item._playerNameText = name;
    Label& score = theme::MakeLabel(row, "Score", "", theme::kBody, theme::kPrimary, true);
    score.style.h = HAlign::Right;
    // Both horizontal anchors sit on the right edge, so the column keeps its width of 240 - 36 =
    // 204 however wide the row is.
    score.GetObject().rect = UiRect{{1, 0}, {1, 1}, {-240, 10}, {-36, -10}};
    item._scoreText = score;
    return item;
}

}  // namespace kiv::leaderboard
